<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>ArchiveExportRun</name>
    <message>
        <source>Exporting the archive…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export Archive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot export the archive to %1: %2.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ArchiveListModel</name>
    <message>
        <source>Archive Links</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>First seen</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ArchiveSearchRow</name>
    <message>
        <source>Search the archive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ArchiveThread</name>
    <message>
        <source>Nothing archived is lost while the program runs: it tries again with the next links and when it ends.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No headline is lost while the program runs: it tries again after the next change and when it ends.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot save %1: %2.
%3</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ArchiveView</name>
    <message>
        <source>Export Archive…</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CHeadlineDlg</name>
    <message>
        <source>Current Headlines</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Archive</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>COptionsDlg</name>
    <message>
        <source>Enter Headline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter URL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Archive age unit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refresh unit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filter type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filter value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filter Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>URL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Headline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The archive time must be between 1 and 999</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The refresh time must be between 1 and 999</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CUpgradeDlg</name>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CheckStatus</name>
    <message>
        <source>Checking %1…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Offline: waiting for the network (since %1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the proxy %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot reach %1: %2 (since %3) · next try %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%1 headlines</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Checked %1 · %2 · next check %3</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CurrentListView</name>
    <message>
        <source>Current Links</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DesktopNotifier</name>
    <message>
        <source>Show TidewickReporter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DialogTemplate</name>
    <message>
        <source>TidewickReporter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TidewickReporter Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check for new headlines every </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>General Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>minutes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minimize to tray / system notification area</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Archive Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>days</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto archive links older than</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Archive links immediately on opening</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Content Filters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Headline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>URL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Version Available</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A TidewickReporter upgrade is available!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Would you like to upgrade now?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About TidewickReporter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TidewickReporter v1.0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>If you found this application useful and would like to see it improved,</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Make a donation through Paypal</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ExportChoice</name>
    <message>
        <source>Export Archive</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FilterListMenu</name>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HeadlineApp</name>
    <message>
        <source>TidewickReporter is already running with the settings in %1, but it did not answer the request to show its window.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TidewickReporter cannot start: the lock file %1 %2.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HeadlineNotice</name>
    <message>
        <source>New Tidewick Headline</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
</context>
<context>
    <name>LockQuestion</name>
    <message>
        <source>TidewickReporter seems to be running on the computer &quot;%1&quot;, which holds the lock file %2. If it still runs there, both would write the same files.

Start anyway?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LoginStart</name>
    <message>
        <source>Cannot stop TidewickReporter from starting at login: cannot remove %1: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot start TidewickReporter at login: its path %1 cannot be written in an autostart entry.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot start TidewickReporter at login: cannot write %1: %2.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OpenFailure</name>
    <message>
        <source>Cannot open %1: %2.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OptionsStore</name>
    <message>
        <source>Error saving options!
Cannot save %1: %2. Nothing is lost while the program runs: it tries again when it ends.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ProgramMenu</name>
    <message>
        <source>Show TidewickReporter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check Now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Options…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start at Login</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RowMenu</name>
    <message>
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy Link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy Headline</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StatusLine</name>
    <message>
        <source>Status</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TrayToolTip</name>
    <message numerus="yes">
        <source>%n new headlines</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
</context>
<context>
    <name>UnreadableFile</name>
    <message>
        <source>Cannot read %1: %2.
The file is left as it is; nothing from this run will be saved to it.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UpgradeDownload</name>
    <message>
        <source>The Upgrade Failed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download Failed : %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DownloadComplete!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Starting Installation...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Downloading Upgrade %1 KB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Downloading Upgrade...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to Launch the Installer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shutting Down...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
