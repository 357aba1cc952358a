<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>ArchiveExportRun</name>
    <message>
        <source>Exporting the archive…</source>
        <translation>Exportando el archivo…</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Export Archive</source>
        <translation>Exportar archivo</translation>
    </message>
    <message>
        <source>Cannot export the archive to %1: %2.</source>
        <translation>No se puede exportar el archivo a %1: %2.</translation>
    </message>
</context>
<context>
    <name>ArchiveListModel</name>
    <message>
        <source>Archive Links</source>
        <translation>Enlaces archivados</translation>
    </message>
    <message>
        <source>First seen</source>
        <translation>Visto por primera vez</translation>
    </message>
    <message>
        <source>Loading Archive...</source>
        <translation>Cargando el archivo...</translation>
    </message>
</context>
<context>
    <name>ArchiveSearchRow</name>
    <message>
        <source>Search the archive</source>
        <translation>Buscar en el archivo</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Borrar</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 de %2</translation>
    </message>
</context>
<context>
    <name>ArchiveThread</name>
    <message>
        <source>Nothing archived is lost while the program runs: it tries again with the next links and when it ends.</source>
        <translation>No se pierde nada archivado mientras el programa se ejecuta: lo vuelve a intentar con los siguientes enlaces y al cerrarse.</translation>
    </message>
    <message>
        <source>No headline is lost while the program runs: it tries again after the next change and when it ends.</source>
        <translation>No se pierde ningún titular mientras el programa se ejecuta: lo vuelve a intentar tras el próximo cambio y al cerrarse.</translation>
    </message>
    <message>
        <source>Cannot save %1: %2.
%3</source>
        <translation>No se puede guardar %1: %2.
%3</translation>
    </message>
</context>
<context>
    <name>ArchiveView</name>
    <message>
        <source>Export Archive…</source>
        <translation>Exportar archivo…</translation>
    </message>
</context>
<context>
    <name>CHeadlineDlg</name>
    <message>
        <source>Current Headlines</source>
        <translation>Titulares actuales</translation>
    </message>
    <message>
        <source>Archive</source>
        <translation>Archivo</translation>
    </message>
</context>
<context>
    <name>COptionsDlg</name>
    <message>
        <source>Enter Headline</source>
        <translation>Introduzca un titular</translation>
    </message>
    <message>
        <source>Enter URL</source>
        <translation>Introduzca una URL</translation>
    </message>
    <message>
        <source>Archive age unit</source>
        <translation>Unidad de antigüedad del archivo</translation>
    </message>
    <message>
        <source>Refresh unit</source>
        <translation>Unidad de actualización</translation>
    </message>
    <message>
        <source>Filter type</source>
        <translation>Tipo de filtro</translation>
    </message>
    <message>
        <source>Filter value</source>
        <translation>Valor del filtro</translation>
    </message>
    <message>
        <source>Filter Type</source>
        <translation>Tipo de filtro</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Valor</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>Headline</source>
        <translation>Titular</translation>
    </message>
    <message>
        <source>The archive time must be between 1 and 999</source>
        <translation>El tiempo de archivo debe estar entre 1 y 999</translation>
    </message>
    <message>
        <source>The refresh time must be between 1 and 999</source>
        <translation>El tiempo de actualización debe estar entre 1 y 999</translation>
    </message>
</context>
<context>
    <name>CUpgradeDlg</name>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>CheckStatus</name>
    <message>
        <source>Checking %1…</source>
        <translation>Comprobando %1…</translation>
    </message>
    <message>
        <source>Offline: waiting for the network (since %1)</source>
        <translation>Sin conexión: esperando a la red (desde las %1)</translation>
    </message>
    <message>
        <source>Cannot reach the proxy %1: %2 (since %3) · next try %4</source>
        <translation>No se puede acceder al proxy %1: %2 (desde las %3) · próximo intento %4</translation>
    </message>
    <message>
        <source>Cannot reach %1: %2 (since %3) · next try %4</source>
        <translation>No se puede acceder a %1: %2 (desde las %3) · próximo intento %4</translation>
    </message>
    <message numerus="yes">
        <source>%1 headlines</source>
        <translation>
            <numerusform>%1 titular</numerusform>
            <numerusform>%1 titulares</numerusform>
        </translation>
    </message>
    <message>
        <source>Checked %1 · %2 · next check %3</source>
        <translation>Comprobado a las %1 · %2 · próxima %3</translation>
    </message>
</context>
<context>
    <name>CurrentListView</name>
    <message>
        <source>Current Links</source>
        <translation>Enlaces actuales</translation>
    </message>
</context>
<context>
    <name>DesktopNotifier</name>
    <message>
        <source>Show TidewickReporter</source>
        <translation>Mostrar TidewickReporter</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Mostrar</translation>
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
        <translation>Opciones</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Acerca de</translation>
    </message>
    <message>
        <source>TidewickReporter Options</source>
        <translation>Opciones de TidewickReporter</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Check for new headlines every </source>
        <translation>Buscar titulares nuevos cada </translation>
    </message>
    <message>
        <source>General Options</source>
        <translation>Opciones generales</translation>
    </message>
    <message>
        <source>minutes</source>
        <translation>minutos</translation>
    </message>
    <message>
        <source>hours</source>
        <translation>horas</translation>
    </message>
    <message>
        <source>Minimize to tray / system notification area</source>
        <translation>Minimizar en la bandeja del sistema</translation>
    </message>
    <message>
        <source>Archive Settings</source>
        <translation>Ajustes del archivo</translation>
    </message>
    <message>
        <source>days</source>
        <translation>días</translation>
    </message>
    <message>
        <source>Auto archive links older than</source>
        <translation>Archivar enlaces con más de</translation>
    </message>
    <message>
        <source>Archive links immediately on opening</source>
        <translation>Archivar los enlaces al abrirlos</translation>
    </message>
    <message>
        <source>Content Filters</source>
        <translation>Filtros de contenido</translation>
    </message>
    <message>
        <source>Headline</source>
        <translation>Titular</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Añadir</translation>
    </message>
    <message>
        <source>New Version Available</source>
        <translation>Nueva versión disponible</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Sí</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
    <message>
        <source>A TidewickReporter upgrade is available!</source>
        <translation>¡TidewickReporter tiene una actualización!</translation>
    </message>
    <message>
        <source>Would you like to upgrade now?</source>
        <translation>¿Desea actualizar ahora?</translation>
    </message>
    <message>
        <source>About TidewickReporter</source>
        <translation>Acerca de TidewickReporter</translation>
    </message>
    <message>
        <source>TidewickReporter v1.0</source>
        <translation>TidewickReporter v1.0</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>If you found this application useful and would like to see it improved,</source>
        <translation>Si esta aplicación le resulta útil y le gustaría verla mejorar,</translation>
    </message>
    <message>
        <source>Make a donation through Paypal</source>
        <translation>Hacer un donativo por PayPal</translation>
    </message>
</context>
<context>
    <name>ExportChoice</name>
    <message>
        <source>Export Archive</source>
        <translation>Exportar archivo</translation>
    </message>
    <message>
        <source>HTML page (*.html)</source>
        <translation>Página HTML (*.html)</translation>
    </message>
</context>
<context>
    <name>FailureReason</name>
    <message>
        <source>network error</source>
        <translation>error de red</translation>
    </message>
    <message>
        <source>page too large</source>
        <translation>página demasiado grande</translation>
    </message>
    <message>
        <source>stopped</source>
        <translation>detenido</translation>
    </message>
    <message>
        <source>xdg-open ended with status 1 (a syntax error)</source>
        <translation>xdg-open terminó con el estado 1 (un error de sintaxis)</translation>
    </message>
    <message>
        <source>xdg-open ended with status 2 (a file does not exist)</source>
        <translation>xdg-open terminó con el estado 2 (un archivo no existe)</translation>
    </message>
    <message>
        <source>xdg-open ended with status 3 (no program was found to open it)</source>
        <translation>xdg-open terminó con el estado 3 (no se encontró ningún programa para abrirla)</translation>
    </message>
    <message>
        <source>xdg-open ended with status 4 (the program that opens it failed)</source>
        <translation>xdg-open terminó con el estado 4 (falló el programa que la abre)</translation>
    </message>
    <message>
        <source>the opener ended with status %1</source>
        <translation>el programa de apertura terminó con el estado %1</translation>
    </message>
    <message>
        <source>the opener was ended by signal %1</source>
        <translation>el programa de apertura fue terminado por la señal %1</translation>
    </message>
    <message>
        <source>the opener could not be started: %1</source>
        <translation>no se pudo iniciar el programa de apertura: %1</translation>
    </message>
    <message>
        <source>the address holds a control character</source>
        <translation>la dirección contiene un carácter de control</translation>
    </message>
    <message>
        <source>only web and mail addresses are opened</source>
        <translation>solo se abren direcciones web y de correo</translation>
    </message>
    <message>
        <source>the handler refused it</source>
        <translation>el programa encargado la rechazó</translation>
    </message>
    <message>
        <source>host not found</source>
        <translation>host no encontrado</translation>
    </message>
    <message>
        <source>proxy not found</source>
        <translation>proxy no encontrado</translation>
    </message>
    <message>
        <source>connection refused</source>
        <translation>conexión rechazada</translation>
    </message>
    <message>
        <source>timed out</source>
        <translation>tiempo agotado</translation>
    </message>
    <message>
        <source>TLS error</source>
        <translation>error de TLS</translation>
    </message>
    <message>
        <source>connection lost</source>
        <translation>conexión perdida</translation>
    </message>
    <message>
        <source>too many redirects</source>
        <translation>demasiadas redirecciones</translation>
    </message>
    <message>
        <source>empty page</source>
        <translation>página vacía</translation>
    </message>
    <message>
        <source>download component missing</source>
        <translation>falta el componente de descarga</translation>
    </message>
    <message>
        <source>download component unusable</source>
        <translation>componente de descarga inutilizable</translation>
    </message>
</context>
<context>
    <name>FilterListMenu</name>
    <message>
        <source>Remove</source>
        <translation>Quitar</translation>
    </message>
</context>
<context>
    <name>HeadlineApp</name>
    <message>
        <source>TidewickReporter is already running with the settings in %1, but it did not answer the request to show its window.</source>
        <translation>TidewickReporter ya se está ejecutando con los ajustes de %1, pero no respondió a la petición de mostrar su ventana.</translation>
    </message>
    <message>
        <source>TidewickReporter cannot start: the lock file %1 %2.</source>
        <translation>TidewickReporter no puede iniciarse: el archivo de bloqueo %1 %2.</translation>
    </message>
</context>
<context>
    <name>HeadlineNotice</name>
    <message>
        <source>New Tidewick Headline</source>
        <translation>Nuevo titular de Tidewick</translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>y %n más</numerusform>
            <numerusform>y %n más</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>InstanceLock</name>
    <message>
        <source>cannot be made</source>
        <translation>no se puede crear</translation>
    </message>
    <message>
        <source>cannot be written</source>
        <translation>no se puede escribir</translation>
    </message>
    <message>
        <source>cannot be removed</source>
        <translation>no se puede quitar</translation>
    </message>
    <message>
        <source>cannot be read</source>
        <translation>no se puede leer</translation>
    </message>
</context>
<context>
    <name>LockQuestion</name>
    <message>
        <source>TidewickReporter seems to be running on the computer &quot;%1&quot;, which holds the lock file %2. If it still runs there, both would write the same files.

Start anyway?</source>
        <translation>TidewickReporter parece estar ejecutándose en el equipo «%1», que tiene el archivo de bloqueo %2. Si sigue ejecutándose allí, ambos escribirían los mismos archivos.

¿Iniciar de todos modos?</translation>
    </message>
</context>
<context>
    <name>LoginStart</name>
    <message>
        <source>Cannot stop TidewickReporter from starting at login: cannot remove %1: %2.</source>
        <translation>No se puede impedir que TidewickReporter se inicie al iniciar sesión: no se puede quitar %1: %2.</translation>
    </message>
    <message>
        <source>Cannot start TidewickReporter at login: its path %1 cannot be written in an autostart entry.</source>
        <translation>No se puede iniciar TidewickReporter al iniciar sesión: su ruta %1 no se puede escribir en una entrada de inicio automático.</translation>
    </message>
    <message>
        <source>Cannot start TidewickReporter at login: cannot write %1: %2.</source>
        <translation>No se puede iniciar TidewickReporter al iniciar sesión: no se puede escribir %1: %2.</translation>
    </message>
</context>
<context>
    <name>OpenFailure</name>
    <message>
        <source>Cannot open %1: %2.</source>
        <translation>No se puede abrir %1: %2.</translation>
    </message>
</context>
<context>
    <name>OptionsStore</name>
    <message>
        <source>Error saving options!
Cannot save %1: %2. Nothing is lost while the program runs: it tries again when it ends.</source>
        <translation>¡Error al guardar las opciones!
No se puede guardar %1: %2. No se pierde nada mientras el programa se ejecuta: lo vuelve a intentar al cerrarse.</translation>
    </message>
</context>
<context>
    <name>ProgramMenu</name>
    <message>
        <source>Show TidewickReporter</source>
        <translation>Mostrar TidewickReporter</translation>
    </message>
    <message>
        <source>Check Now</source>
        <translation>Comprobar ahora</translation>
    </message>
    <message>
        <source>Options…</source>
        <translation>Opciones…</translation>
    </message>
    <message>
        <source>Start at Login</source>
        <translation>Iniciar al iniciar sesión</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Salir</translation>
    </message>
</context>
<context>
    <name>RowMenu</name>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>Copy Link</source>
        <translation>Copiar enlace</translation>
    </message>
    <message>
        <source>Copy Headline</source>
        <translation>Copiar titular</translation>
    </message>
</context>
<context>
    <name>StatusLine</name>
    <message>
        <source>Status</source>
        <translation>Estado</translation>
    </message>
</context>
<context>
    <name>TrayToolTip</name>
    <message numerus="yes">
        <source>%n new headlines</source>
        <translation>
            <numerusform>%n titular nuevo</numerusform>
            <numerusform>%n titulares nuevos</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>UnreadableFile</name>
    <message>
        <source>Cannot read %1: %2.
The file is left as it is; nothing from this run will be saved to it.</source>
        <translation>No se puede leer %1: %2.
El archivo se deja como está; no se guardará en él nada de esta sesión.</translation>
    </message>
    <message>
        <source>%1 points to %2, which is not there; nothing is lost while the program runs, and the options set in this run are written there once it is back</source>
        <translation>%1 apunta a %2, que no está; no se pierde nada mientras el programa se ejecuta, y las opciones elegidas en esta sesión se escribirán allí en cuanto vuelva</translation>
    </message>
    <message>
        <source>%1 points to %2, which is not there; nothing is lost while the program runs, and the archive is written there once it is back</source>
        <translation>%1 apunta a %2, que no está; no se pierde nada mientras el programa se ejecuta, y el archivo se escribirá allí en cuanto vuelva</translation>
    </message>
    <message>
        <source>%1 points to %2, which is not there; nothing is lost while the program runs, and the current list is written there once it is back</source>
        <translation>%1 apunta a %2, que no está; no se pierde nada mientras el programa se ejecuta, y la lista actual se escribirá allí en cuanto vuelva</translation>
    </message>
</context>
<context>
    <name>UpgradeDownload</name>
    <message>
        <source>The Upgrade Failed.</source>
        <translation>La actualización ha fallado.</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>Conectando...</translation>
    </message>
    <message>
        <source>Download Failed : %1</source>
        <translation>Error en la descarga: %1</translation>
    </message>
    <message>
        <source>DownloadComplete!</source>
        <translation>¡Descarga completada!</translation>
    </message>
    <message>
        <source>Starting Installation...</source>
        <translation>Iniciando la instalación...</translation>
    </message>
    <message>
        <source>Downloading Upgrade %1 KB</source>
        <translation>Descargando la actualización: %1 KB</translation>
    </message>
    <message>
        <source>Downloading Upgrade...</source>
        <translation>Descargando la actualización...</translation>
    </message>
    <message>
        <source>Unable to Launch the Installer.</source>
        <translation>No se puede iniciar el instalador.</translation>
    </message>
    <message>
        <source>Shutting Down...</source>
        <translation>Cerrando...</translation>
    </message>
</context>
</TS>
