<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>ArchiveExportRun</name>
    <message>
        <source>Exporting the archive…</source>
        <translation>Exportation de l’archive…</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Export Archive</source>
        <translation>Exporter l’archive</translation>
    </message>
    <message>
        <source>Cannot export the archive to %1: %2.</source>
        <translation>Impossible d’exporter l’archive vers %1 : %2.</translation>
    </message>
</context>
<context>
    <name>ArchiveListModel</name>
    <message>
        <source>Archive Links</source>
        <translation>Liens archivés</translation>
    </message>
    <message>
        <source>First seen</source>
        <translation>Vu pour la première fois</translation>
    </message>
    <message>
        <source>Loading Archive...</source>
        <translation>Chargement de l’archive...</translation>
    </message>
</context>
<context>
    <name>ArchiveSearchRow</name>
    <message>
        <source>Search the archive</source>
        <translation>Rechercher dans l’archive</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Effacer</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 sur %2</translation>
    </message>
</context>
<context>
    <name>ArchiveThread</name>
    <message>
        <source>Nothing archived is lost while the program runs: it tries again with the next links and when it ends.</source>
        <translation>Rien de ce qui est archivé n’est perdu tant que le programme tourne : il réessaie avec les liens suivants et à sa fermeture.</translation>
    </message>
    <message>
        <source>No headline is lost while the program runs: it tries again after the next change and when it ends.</source>
        <translation>Aucun titre n’est perdu tant que le programme tourne : il réessaie après la prochaine modification et à sa fermeture.</translation>
    </message>
    <message>
        <source>Cannot save %1: %2.
%3</source>
        <translation>Impossible d’enregistrer %1 : %2.
%3</translation>
    </message>
</context>
<context>
    <name>ArchiveView</name>
    <message>
        <source>Export Archive…</source>
        <translation>Exporter l’archive…</translation>
    </message>
</context>
<context>
    <name>CHeadlineDlg</name>
    <message>
        <source>Current Headlines</source>
        <translation>Titres actuels</translation>
    </message>
    <message>
        <source>Archive</source>
        <translation>Archive</translation>
    </message>
</context>
<context>
    <name>COptionsDlg</name>
    <message>
        <source>Enter Headline</source>
        <translation>Saisir un titre</translation>
    </message>
    <message>
        <source>Enter URL</source>
        <translation>Saisir une URL</translation>
    </message>
    <message>
        <source>Archive age unit</source>
        <translation>Unité de l’âge d’archivage</translation>
    </message>
    <message>
        <source>Refresh unit</source>
        <translation>Unité d’actualisation</translation>
    </message>
    <message>
        <source>Filter type</source>
        <translation>Type de filtre</translation>
    </message>
    <message>
        <source>Filter value</source>
        <translation>Valeur du filtre</translation>
    </message>
    <message>
        <source>Filter Type</source>
        <translation>Type de filtre</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Valeur</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>Headline</source>
        <translation>Titre</translation>
    </message>
    <message>
        <source>The archive time must be between 1 and 999</source>
        <translation>La durée d’archivage doit être comprise entre 1 et 999</translation>
    </message>
    <message>
        <source>The refresh time must be between 1 and 999</source>
        <translation>La durée d’actualisation doit être comprise entre 1 et 999</translation>
    </message>
</context>
<context>
    <name>CUpgradeDlg</name>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>CheckStatus</name>
    <message>
        <source>Checking %1…</source>
        <translation>Vérification de %1…</translation>
    </message>
    <message>
        <source>Offline: waiting for the network (since %1)</source>
        <translation>Hors ligne : en attente du réseau (depuis %1)</translation>
    </message>
    <message>
        <source>Cannot reach the proxy %1: %2 (since %3) · next try %4</source>
        <translation>Impossible de joindre le proxy %1 : %2 (depuis %3) · prochain essai %4</translation>
    </message>
    <message>
        <source>Cannot reach %1: %2 (since %3) · next try %4</source>
        <translation>Impossible de joindre %1 : %2 (depuis %3) · prochain essai %4</translation>
    </message>
    <message numerus="yes">
        <source>%1 headlines</source>
        <translation>
            <numerusform>%1 titre</numerusform>
            <numerusform>%1 titres</numerusform>
        </translation>
    </message>
    <message>
        <source>Checked %1 · %2 · next check %3</source>
        <translation>Vérifié à %1 · %2 · prochaine vérification %3</translation>
    </message>
</context>
<context>
    <name>CurrentListView</name>
    <message>
        <source>Current Links</source>
        <translation>Liens actuels</translation>
    </message>
</context>
<context>
    <name>DesktopNotifier</name>
    <message>
        <source>Show TidewickReporter</source>
        <translation>Afficher TidewickReporter</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Afficher</translation>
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
        <translation>Options</translation>
    </message>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>TidewickReporter Options</source>
        <translation>Options de TidewickReporter</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Check for new headlines every </source>
        <translation>Vérifier les titres toutes les </translation>
    </message>
    <message>
        <source>General Options</source>
        <translation>Options générales</translation>
    </message>
    <message>
        <source>minutes</source>
        <translation>minutes</translation>
    </message>
    <message>
        <source>hours</source>
        <translation>heures</translation>
    </message>
    <message>
        <source>Minimize to tray / system notification area</source>
        <translation>Réduire dans la zone de notification</translation>
    </message>
    <message>
        <source>Archive Settings</source>
        <translation>Paramètres d’archivage</translation>
    </message>
    <message>
        <source>days</source>
        <translation>jours</translation>
    </message>
    <message>
        <source>Auto archive links older than</source>
        <translation>Archiver les liens de plus de</translation>
    </message>
    <message>
        <source>Archive links immediately on opening</source>
        <translation>Archiver les liens dès leur ouverture</translation>
    </message>
    <message>
        <source>Content Filters</source>
        <translation>Filtres de contenu</translation>
    </message>
    <message>
        <source>Headline</source>
        <translation>Titre</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Ajouter</translation>
    </message>
    <message>
        <source>New Version Available</source>
        <translation>Nouvelle version disponible</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Non</translation>
    </message>
    <message>
        <source>A TidewickReporter upgrade is available!</source>
        <translation>Nouvelle version de TidewickReporter !</translation>
    </message>
    <message>
        <source>Would you like to upgrade now?</source>
        <translation>Voulez-vous mettre à jour maintenant ?</translation>
    </message>
    <message>
        <source>About TidewickReporter</source>
        <translation>À propos de TidewickReporter</translation>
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
        <translation>Si cette application vous est utile et que vous souhaitez la voir s’améliorer,</translation>
    </message>
    <message>
        <source>Make a donation through Paypal</source>
        <translation>Faire un don via PayPal</translation>
    </message>
</context>
<context>
    <name>ExportChoice</name>
    <message>
        <source>Export Archive</source>
        <translation>Exporter l’archive</translation>
    </message>
    <message>
        <source>HTML page (*.html)</source>
        <translation>Page HTML (*.html)</translation>
    </message>
</context>
<context>
    <name>FailureReason</name>
    <message>
        <source>network error</source>
        <translation>erreur réseau</translation>
    </message>
    <message>
        <source>page too large</source>
        <translation>page trop grande</translation>
    </message>
    <message>
        <source>stopped</source>
        <translation>arrêté</translation>
    </message>
    <message>
        <source>xdg-open ended with status 1 (a syntax error)</source>
        <translation>xdg-open s’est terminé avec le code 1 (une erreur de syntaxe)</translation>
    </message>
    <message>
        <source>xdg-open ended with status 2 (a file does not exist)</source>
        <translation>xdg-open s’est terminé avec le code 2 (un fichier n’existe pas)</translation>
    </message>
    <message>
        <source>xdg-open ended with status 3 (no program was found to open it)</source>
        <translation>xdg-open s’est terminé avec le code 3 (aucun programme trouvé pour l’ouvrir)</translation>
    </message>
    <message>
        <source>xdg-open ended with status 4 (the program that opens it failed)</source>
        <translation>xdg-open s’est terminé avec le code 4 (le programme qui l’ouvre a échoué)</translation>
    </message>
    <message>
        <source>the opener ended with status %1</source>
        <translation>le programme d’ouverture s’est terminé avec le code %1</translation>
    </message>
    <message>
        <source>the opener was ended by signal %1</source>
        <translation>le programme d’ouverture a été arrêté par le signal %1</translation>
    </message>
    <message>
        <source>the opener could not be started: %1</source>
        <translation>le programme d’ouverture n’a pas pu démarrer : %1</translation>
    </message>
    <message>
        <source>the address holds a control character</source>
        <translation>l’adresse contient un caractère de contrôle</translation>
    </message>
    <message>
        <source>only web and mail addresses are opened</source>
        <translation>seules les adresses web et de courriel sont ouvertes</translation>
    </message>
    <message>
        <source>the handler refused it</source>
        <translation>le programme chargé de l’ouvrir l’a refusée</translation>
    </message>
    <message>
        <source>host not found</source>
        <translation>hôte introuvable</translation>
    </message>
    <message>
        <source>proxy not found</source>
        <translation>proxy introuvable</translation>
    </message>
    <message>
        <source>connection refused</source>
        <translation>connexion refusée</translation>
    </message>
    <message>
        <source>timed out</source>
        <translation>délai dépassé</translation>
    </message>
    <message>
        <source>TLS error</source>
        <translation>erreur TLS</translation>
    </message>
    <message>
        <source>connection lost</source>
        <translation>connexion perdue</translation>
    </message>
    <message>
        <source>too many redirects</source>
        <translation>trop de redirections</translation>
    </message>
    <message>
        <source>empty page</source>
        <translation>page vide</translation>
    </message>
    <message>
        <source>download component missing</source>
        <translation>composant de téléchargement manquant</translation>
    </message>
    <message>
        <source>download component unusable</source>
        <translation>composant de téléchargement inutilisable</translation>
    </message>
</context>
<context>
    <name>FilterListMenu</name>
    <message>
        <source>Remove</source>
        <translation>Supprimer</translation>
    </message>
</context>
<context>
    <name>HeadlineApp</name>
    <message>
        <source>TidewickReporter is already running with the settings in %1, but it did not answer the request to show its window.</source>
        <translation>TidewickReporter tourne déjà avec les paramètres de %1, mais n’a pas répondu à la demande d’afficher sa fenêtre.</translation>
    </message>
    <message>
        <source>TidewickReporter cannot start: the lock file %1 %2.</source>
        <translation>TidewickReporter ne peut pas démarrer : le fichier de verrou %1 %2.</translation>
    </message>
</context>
<context>
    <name>HeadlineNotice</name>
    <message>
        <source>New Tidewick Headline</source>
        <translation>Nouveau titre Tidewick</translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>et %n autre</numerusform>
            <numerusform>et %n autres</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>InstanceLock</name>
    <message>
        <source>cannot be made</source>
        <translation>ne peut pas être créé</translation>
    </message>
    <message>
        <source>cannot be written</source>
        <translation>ne peut pas être écrit</translation>
    </message>
    <message>
        <source>cannot be removed</source>
        <translation>ne peut pas être supprimé</translation>
    </message>
    <message>
        <source>cannot be read</source>
        <translation>ne peut pas être lu</translation>
    </message>
</context>
<context>
    <name>LockQuestion</name>
    <message>
        <source>TidewickReporter seems to be running on the computer &quot;%1&quot;, which holds the lock file %2. If it still runs there, both would write the same files.

Start anyway?</source>
        <translation>TidewickReporter semble tourner sur l’ordinateur « %1 », qui détient le fichier de verrou %2. S’il y tourne encore, les deux écriraient les mêmes fichiers.

Démarrer quand même ?</translation>
    </message>
</context>
<context>
    <name>LoginStart</name>
    <message>
        <source>Cannot stop TidewickReporter from starting at login: cannot remove %1: %2.</source>
        <translation>Impossible d’empêcher TidewickReporter de démarrer à la connexion : impossible de supprimer %1 : %2.</translation>
    </message>
    <message>
        <source>Cannot start TidewickReporter at login: its path %1 cannot be written in an autostart entry.</source>
        <translation>Impossible de démarrer TidewickReporter à la connexion : son chemin %1 ne peut pas être écrit dans une entrée de démarrage automatique.</translation>
    </message>
    <message>
        <source>Cannot start TidewickReporter at login: cannot write %1: %2.</source>
        <translation>Impossible de démarrer TidewickReporter à la connexion : impossible d’écrire %1 : %2.</translation>
    </message>
</context>
<context>
    <name>OpenFailure</name>
    <message>
        <source>Cannot open %1: %2.</source>
        <translation>Impossible d’ouvrir %1 : %2.</translation>
    </message>
</context>
<context>
    <name>OptionsStore</name>
    <message>
        <source>Error saving options!
Cannot save %1: %2. Nothing is lost while the program runs: it tries again when it ends.</source>
        <translation>Erreur lors de l’enregistrement des options !
Impossible d’enregistrer %1 : %2. Rien n’est perdu tant que le programme tourne : il réessaie à sa fermeture.</translation>
    </message>
</context>
<context>
    <name>ProgramMenu</name>
    <message>
        <source>Show TidewickReporter</source>
        <translation>Afficher TidewickReporter</translation>
    </message>
    <message>
        <source>Check Now</source>
        <translation>Vérifier maintenant</translation>
    </message>
    <message>
        <source>Options…</source>
        <translation>Options…</translation>
    </message>
    <message>
        <source>Start at Login</source>
        <translation>Démarrer à la connexion</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
</context>
<context>
    <name>RowMenu</name>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Copy Link</source>
        <translation>Copier le lien</translation>
    </message>
    <message>
        <source>Copy Headline</source>
        <translation>Copier le titre</translation>
    </message>
</context>
<context>
    <name>StatusLine</name>
    <message>
        <source>Status</source>
        <translation>État</translation>
    </message>
</context>
<context>
    <name>TrayToolTip</name>
    <message numerus="yes">
        <source>%n new headlines</source>
        <translation>
            <numerusform>%n nouveau titre</numerusform>
            <numerusform>%n nouveaux titres</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>UnreadableFile</name>
    <message>
        <source>Cannot read %1: %2.
The file is left as it is; nothing from this run will be saved to it.</source>
        <translation>Impossible de lire %1 : %2.
Le fichier reste tel quel ; rien de cette session n’y sera enregistré.</translation>
    </message>
    <message>
        <source>%1 points to %2, which is not there; nothing is lost while the program runs, and the options set in this run are written there once it is back</source>
        <translation>%1 pointe vers %2, qui n’est pas là ; rien n’est perdu tant que le programme tourne, et les options réglées pendant cette session y seront écrites dès son retour</translation>
    </message>
    <message>
        <source>%1 points to %2, which is not there; nothing is lost while the program runs, and the archive is written there once it is back</source>
        <translation>%1 pointe vers %2, qui n’est pas là ; rien n’est perdu tant que le programme tourne, et l’archive y sera écrite dès son retour</translation>
    </message>
    <message>
        <source>%1 points to %2, which is not there; nothing is lost while the program runs, and the current list is written there once it is back</source>
        <translation>%1 pointe vers %2, qui n’est pas là ; rien n’est perdu tant que le programme tourne, et la liste actuelle y sera écrite dès son retour</translation>
    </message>
</context>
<context>
    <name>UpgradeDownload</name>
    <message>
        <source>The Upgrade Failed.</source>
        <translation>La mise à niveau a échoué.</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>Connexion...</translation>
    </message>
    <message>
        <source>Download Failed : %1</source>
        <translation>Échec du téléchargement : %1</translation>
    </message>
    <message>
        <source>DownloadComplete!</source>
        <translation>Téléchargement terminé !</translation>
    </message>
    <message>
        <source>Starting Installation...</source>
        <translation>Démarrage de l’installation...</translation>
    </message>
    <message>
        <source>Downloading Upgrade %1 KB</source>
        <translation>Téléchargement de la mise à niveau : %1 Ko</translation>
    </message>
    <message>
        <source>Downloading Upgrade...</source>
        <translation>Téléchargement de la mise à niveau...</translation>
    </message>
    <message>
        <source>Unable to Launch the Installer.</source>
        <translation>Impossible de lancer le programme d’installation.</translation>
    </message>
    <message>
        <source>Shutting Down...</source>
        <translation>Fermeture...</translation>
    </message>
</context>
</TS>
