<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>ArchiveExportRun</name>
    <message>
        <source>Exporting the archive…</source>
        <translation>Archiv wird exportiert…</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Export Archive</source>
        <translation>Archiv exportieren</translation>
    </message>
    <message>
        <source>Cannot export the archive to %1: %2.</source>
        <translation>Das Archiv kann nicht nach %1 exportiert werden: %2.</translation>
    </message>
</context>
<context>
    <name>ArchiveListModel</name>
    <message>
        <source>Archive Links</source>
        <translation>Archivierte Links</translation>
    </message>
    <message>
        <source>First seen</source>
        <translation>Zuerst gesehen</translation>
    </message>
    <message>
        <source>Loading Archive...</source>
        <translation>Archiv wird geladen...</translation>
    </message>
</context>
<context>
    <name>ArchiveSearchRow</name>
    <message>
        <source>Search the archive</source>
        <translation>Archiv durchsuchen</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 von %2</translation>
    </message>
</context>
<context>
    <name>ArchiveThread</name>
    <message>
        <source>Nothing archived is lost while the program runs: it tries again with the next links and when it ends.</source>
        <translation>Solange das Programm läuft, geht nichts Archiviertes verloren: Es versucht es mit den nächsten Links und beim Beenden erneut.</translation>
    </message>
    <message>
        <source>No headline is lost while the program runs: it tries again after the next change and when it ends.</source>
        <translation>Solange das Programm läuft, geht keine Schlagzeile verloren: Es versucht es nach der nächsten Änderung und beim Beenden erneut.</translation>
    </message>
    <message>
        <source>Cannot save %1: %2.
%3</source>
        <translation>%1 kann nicht gespeichert werden: %2.
%3</translation>
    </message>
</context>
<context>
    <name>ArchiveView</name>
    <message>
        <source>Export Archive…</source>
        <translation>Archiv exportieren…</translation>
    </message>
</context>
<context>
    <name>CHeadlineDlg</name>
    <message>
        <source>Current Headlines</source>
        <translation>Schlagzeilen</translation>
    </message>
    <message>
        <source>Archive</source>
        <translation>Archiv</translation>
    </message>
</context>
<context>
    <name>COptionsDlg</name>
    <message>
        <source>Enter Headline</source>
        <translation>Schlagzeile eingeben</translation>
    </message>
    <message>
        <source>Enter URL</source>
        <translation>URL eingeben</translation>
    </message>
    <message>
        <source>Archive age unit</source>
        <translation>Einheit des Archivalters</translation>
    </message>
    <message>
        <source>Refresh unit</source>
        <translation>Einheit der Aktualisierung</translation>
    </message>
    <message>
        <source>Filter type</source>
        <translation>Filterart</translation>
    </message>
    <message>
        <source>Filter value</source>
        <translation>Filterwert</translation>
    </message>
    <message>
        <source>Filter Type</source>
        <translation>Filterart</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Wert</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>Headline</source>
        <translation>Schlagzeile</translation>
    </message>
    <message>
        <source>The archive time must be between 1 and 999</source>
        <translation>Die Archivzeit muss zwischen 1 und 999 liegen</translation>
    </message>
    <message>
        <source>The refresh time must be between 1 and 999</source>
        <translation>Die Aktualisierungszeit muss zwischen 1 und 999 liegen</translation>
    </message>
</context>
<context>
    <name>CUpgradeDlg</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>CheckStatus</name>
    <message>
        <source>Checking %1…</source>
        <translation>%1 wird geprüft…</translation>
    </message>
    <message>
        <source>Offline: waiting for the network (since %1)</source>
        <translation>Offline: Warten auf das Netzwerk (seit %1)</translation>
    </message>
    <message>
        <source>Cannot reach the proxy %1: %2 (since %3) · next try %4</source>
        <translation>Proxy %1 nicht erreichbar: %2 (seit %3) · nächster Versuch %4</translation>
    </message>
    <message>
        <source>Cannot reach %1: %2 (since %3) · next try %4</source>
        <translation>%1 nicht erreichbar: %2 (seit %3) · nächster Versuch %4</translation>
    </message>
    <message numerus="yes">
        <source>%1 headlines</source>
        <translation>
            <numerusform>%1 Schlagzeile</numerusform>
            <numerusform>%1 Schlagzeilen</numerusform>
        </translation>
    </message>
    <message>
        <source>Checked %1 · %2 · next check %3</source>
        <translation>Geprüft %1 · %2 · nächste Prüfung %3</translation>
    </message>
</context>
<context>
    <name>CurrentListView</name>
    <message>
        <source>Current Links</source>
        <translation>Aktuelle Links</translation>
    </message>
</context>
<context>
    <name>DesktopNotifier</name>
    <message>
        <source>Show TidewickReporter</source>
        <translation>TidewickReporter anzeigen</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Anzeigen</translation>
    </message>
</context>
<context>
    <name>DialogTemplate</name>
    <message>
        <source>TidewickReporter</source>
        <translation>TidewickReporter</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>TidewickReporter Options</source>
        <translation>TidewickReporter-Optionen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Check for new headlines every </source>
        <translation>Neue Schlagzeilen suchen alle </translation>
    </message>
    <message>
        <source>General Options</source>
        <translation>Allgemeine Optionen</translation>
    </message>
    <message>
        <source>minutes</source>
        <translation>Minuten</translation>
    </message>
    <message>
        <source>hours</source>
        <translation>Stunden</translation>
    </message>
    <message>
        <source>Minimize to tray / system notification area</source>
        <translation>In den Infobereich minimieren</translation>
    </message>
    <message>
        <source>Archive Settings</source>
        <translation>Archiveinstellungen</translation>
    </message>
    <message>
        <source>days</source>
        <translation>Tage</translation>
    </message>
    <message>
        <source>Auto archive links older than</source>
        <translation>Links archivieren, älter als</translation>
    </message>
    <message>
        <source>Archive links immediately on opening</source>
        <translation>Links beim Öffnen sofort archivieren</translation>
    </message>
    <message>
        <source>Content Filters</source>
        <translation>Inhaltsfilter</translation>
    </message>
    <message>
        <source>Headline</source>
        <translation>Schlagzeile</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>New Version Available</source>
        <translation>Neue Version verfügbar</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>A TidewickReporter upgrade is available!</source>
        <translation>Ein Upgrade für TidewickReporter ist da!</translation>
    </message>
    <message>
        <source>Would you like to upgrade now?</source>
        <translation>Möchten Sie jetzt aktualisieren?</translation>
    </message>
    <message>
        <source>About TidewickReporter</source>
        <translation>Über TidewickReporter</translation>
    </message>
    <message>
        <source>TidewickReporter v1.0</source>
        <translation>TidewickReporter v1.0</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>If you found this application useful and would like to see it improved,</source>
        <translation>Wenn Ihnen das Programm nützt und Sie es besser sehen möchten,</translation>
    </message>
    <message>
        <source>Make a donation through Paypal</source>
        <translation>Über PayPal spenden</translation>
    </message>
</context>
<context>
    <name>ExportChoice</name>
    <message>
        <source>Export Archive</source>
        <translation>Archiv exportieren</translation>
    </message>
    <message>
        <source>HTML page (*.html)</source>
        <translation>HTML-Seite (*.html)</translation>
    </message>
</context>
<context>
    <name>FailureReason</name>
    <message>
        <source>network error</source>
        <translation>Netzwerkfehler</translation>
    </message>
    <message>
        <source>page too large</source>
        <translation>Seite zu groß</translation>
    </message>
    <message>
        <source>stopped</source>
        <translation>abgebrochen</translation>
    </message>
    <message>
        <source>xdg-open ended with status 1 (a syntax error)</source>
        <translation>xdg-open endete mit Status 1 (ein Syntaxfehler)</translation>
    </message>
    <message>
        <source>xdg-open ended with status 2 (a file does not exist)</source>
        <translation>xdg-open endete mit Status 2 (eine Datei existiert nicht)</translation>
    </message>
    <message>
        <source>xdg-open ended with status 3 (no program was found to open it)</source>
        <translation>xdg-open endete mit Status 3 (kein Programm zum Öffnen gefunden)</translation>
    </message>
    <message>
        <source>xdg-open ended with status 4 (the program that opens it failed)</source>
        <translation>xdg-open endete mit Status 4 (das Programm zum Öffnen ist gescheitert)</translation>
    </message>
    <message>
        <source>the opener ended with status %1</source>
        <translation>das Programm zum Öffnen endete mit Status %1</translation>
    </message>
    <message>
        <source>the opener was ended by signal %1</source>
        <translation>das Programm zum Öffnen wurde durch Signal %1 beendet</translation>
    </message>
    <message>
        <source>the opener could not be started: %1</source>
        <translation>das Programm zum Öffnen ließ sich nicht starten: %1</translation>
    </message>
    <message>
        <source>the address holds a control character</source>
        <translation>die Adresse enthält ein Steuerzeichen</translation>
    </message>
    <message>
        <source>only web and mail addresses are opened</source>
        <translation>nur Web- und Mailadressen werden geöffnet</translation>
    </message>
    <message>
        <source>the handler refused it</source>
        <translation>das zuständige Programm hat es abgelehnt</translation>
    </message>
    <message>
        <source>host not found</source>
        <translation>Host nicht gefunden</translation>
    </message>
    <message>
        <source>proxy not found</source>
        <translation>Proxy nicht gefunden</translation>
    </message>
    <message>
        <source>connection refused</source>
        <translation>Verbindung abgelehnt</translation>
    </message>
    <message>
        <source>timed out</source>
        <translation>Zeitüberschreitung</translation>
    </message>
    <message>
        <source>TLS error</source>
        <translation>TLS-Fehler</translation>
    </message>
    <message>
        <source>connection lost</source>
        <translation>Verbindung verloren</translation>
    </message>
    <message>
        <source>too many redirects</source>
        <translation>zu viele Weiterleitungen</translation>
    </message>
    <message>
        <source>empty page</source>
        <translation>leere Seite</translation>
    </message>
    <message>
        <source>download component missing</source>
        <translation>Download-Komponente fehlt</translation>
    </message>
    <message>
        <source>download component unusable</source>
        <translation>Download-Komponente unbrauchbar</translation>
    </message>
</context>
<context>
    <name>FilterListMenu</name>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
</context>
<context>
    <name>HeadlineApp</name>
    <message>
        <source>TidewickReporter is already running with the settings in %1, but it did not answer the request to show its window.</source>
        <translation>TidewickReporter läuft bereits mit den Einstellungen in %1, hat aber nicht auf die Bitte geantwortet, sein Fenster anzuzeigen.</translation>
    </message>
    <message>
        <source>TidewickReporter cannot start: the lock file %1 %2.</source>
        <translation>TidewickReporter kann nicht starten: Die Sperrdatei %1 %2.</translation>
    </message>
</context>
<context>
    <name>HeadlineNotice</name>
    <message>
        <source>New Tidewick Headline</source>
        <translation>Neue Tidewick-Schlagzeile</translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>und %n weitere</numerusform>
            <numerusform>und %n weitere</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>InstanceLock</name>
    <message>
        <source>cannot be made</source>
        <translation>kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>cannot be written</source>
        <translation>kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>cannot be removed</source>
        <translation>kann nicht entfernt werden</translation>
    </message>
    <message>
        <source>cannot be read</source>
        <translation>kann nicht gelesen werden</translation>
    </message>
</context>
<context>
    <name>LockQuestion</name>
    <message>
        <source>TidewickReporter seems to be running on the computer &quot;%1&quot;, which holds the lock file %2. If it still runs there, both would write the same files.

Start anyway?</source>
        <translation>TidewickReporter scheint auf dem Computer „%1“ zu laufen, der die Sperrdatei %2 hält. Läuft es dort noch, würden beide dieselben Dateien schreiben.

Trotzdem starten?</translation>
    </message>
</context>
<context>
    <name>LoginStart</name>
    <message>
        <source>Cannot stop TidewickReporter from starting at login: cannot remove %1: %2.</source>
        <translation>TidewickReporter kann nicht vom Start bei der Anmeldung abgehalten werden: %1 kann nicht entfernt werden: %2.</translation>
    </message>
    <message>
        <source>Cannot start TidewickReporter at login: its path %1 cannot be written in an autostart entry.</source>
        <translation>TidewickReporter kann nicht bei der Anmeldung starten: Sein Pfad %1 lässt sich nicht in einen Autostart-Eintrag schreiben.</translation>
    </message>
    <message>
        <source>Cannot start TidewickReporter at login: cannot write %1: %2.</source>
        <translation>TidewickReporter kann nicht bei der Anmeldung starten: %1 kann nicht geschrieben werden: %2.</translation>
    </message>
</context>
<context>
    <name>OpenFailure</name>
    <message>
        <source>Cannot open %1: %2.</source>
        <translation>%1 kann nicht geöffnet werden: %2.</translation>
    </message>
</context>
<context>
    <name>OptionsStore</name>
    <message>
        <source>Error saving options!
Cannot save %1: %2. Nothing is lost while the program runs: it tries again when it ends.</source>
        <translation>Fehler beim Speichern der Optionen!
%1 kann nicht gespeichert werden: %2. Solange das Programm läuft, geht nichts verloren: Es versucht es beim Beenden erneut.</translation>
    </message>
</context>
<context>
    <name>ProgramMenu</name>
    <message>
        <source>Show TidewickReporter</source>
        <translation>TidewickReporter anzeigen</translation>
    </message>
    <message>
        <source>Check Now</source>
        <translation>Jetzt prüfen</translation>
    </message>
    <message>
        <source>Options…</source>
        <translation>Optionen…</translation>
    </message>
    <message>
        <source>Start at Login</source>
        <translation>Bei Anmeldung starten</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
</context>
<context>
    <name>RowMenu</name>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Copy Link</source>
        <translation>Link kopieren</translation>
    </message>
    <message>
        <source>Copy Headline</source>
        <translation>Schlagzeile kopieren</translation>
    </message>
</context>
<context>
    <name>StatusLine</name>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
</context>
<context>
    <name>TrayToolTip</name>
    <message numerus="yes">
        <source>%n new headlines</source>
        <translation>
            <numerusform>%n neue Schlagzeile</numerusform>
            <numerusform>%n neue Schlagzeilen</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>UnreadableFile</name>
    <message>
        <source>Cannot read %1: %2.
The file is left as it is; nothing from this run will be saved to it.</source>
        <translation>%1 kann nicht gelesen werden: %2.
Die Datei bleibt, wie sie ist; nichts aus diesem Lauf wird in ihr gespeichert.</translation>
    </message>
    <message>
        <source>%1 points to %2, which is not there; nothing is lost while the program runs, and the options set in this run are written there once it is back</source>
        <translation>%1 verweist auf %2, das nicht vorhanden ist; solange das Programm läuft, geht nichts verloren, und die in diesem Lauf gesetzten Optionen werden dort geschrieben, sobald es wieder da ist</translation>
    </message>
    <message>
        <source>%1 points to %2, which is not there; nothing is lost while the program runs, and the archive is written there once it is back</source>
        <translation>%1 verweist auf %2, das nicht vorhanden ist; solange das Programm läuft, geht nichts verloren, und das Archiv wird dort geschrieben, sobald es wieder da ist</translation>
    </message>
    <message>
        <source>%1 points to %2, which is not there; nothing is lost while the program runs, and the current list is written there once it is back</source>
        <translation>%1 verweist auf %2, das nicht vorhanden ist; solange das Programm läuft, geht nichts verloren, und die aktuelle Liste wird dort geschrieben, sobald es wieder da ist</translation>
    </message>
</context>
<context>
    <name>UpgradeDownload</name>
    <message>
        <source>The Upgrade Failed.</source>
        <translation>Das Upgrade ist fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>Verbindung wird hergestellt...</translation>
    </message>
    <message>
        <source>Download Failed : %1</source>
        <translation>Download fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>DownloadComplete!</source>
        <translation>Download abgeschlossen!</translation>
    </message>
    <message>
        <source>Starting Installation...</source>
        <translation>Installation wird gestartet...</translation>
    </message>
    <message>
        <source>Downloading Upgrade %1 KB</source>
        <translation>Upgrade wird heruntergeladen: %1 KB</translation>
    </message>
    <message>
        <source>Downloading Upgrade...</source>
        <translation>Upgrade wird heruntergeladen...</translation>
    </message>
    <message>
        <source>Unable to Launch the Installer.</source>
        <translation>Das Installationsprogramm lässt sich nicht starten.</translation>
    </message>
    <message>
        <source>Shutting Down...</source>
        <translation>Wird beendet...</translation>
    </message>
</context>
</TS>
