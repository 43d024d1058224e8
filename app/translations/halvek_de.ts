<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>Halvek</name>
    <message>
        <source>Halvek</source>
        <translation>Halvek</translation>
    </message>
    <message>
        <source>Halvek is running</source>
        <translation>Halvek läuft</translation>
    </message>
    <message>
        <source>Halvek is starting…</source>
        <translation>Halvek startet …</translation>
    </message>
    <message>
        <source>Halvek needs attention</source>
        <translation>Halvek braucht Aufmerksamkeit</translation>
    </message>
    <message>
        <source>Connected: %@</source>
        <translation>Verbunden: %@</translation>
    </message>
    <message>
        <source>No device connected</source>
        <translation>Kein Gerät verbunden</translation>
    </message>
    <message>
        <source>Download Halvek %@…</source>
        <translation>Halvek %@ laden …</translation>
    </message>
    <message>
        <source>Connect a Device…</source>
        <translation>Gerät verbinden …</translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation>Einstellungen …</translation>
    </message>
    <message>
        <source>Start Server</source>
        <translation>Server starten</translation>
    </message>
    <message>
        <source>Restart Server</source>
        <translation>Server neu starten</translation>
    </message>
    <message>
        <source>Show Log</source>
        <translation>Protokoll zeigen</translation>
    </message>
    <message>
        <source>Quit Halvek</source>
        <translation>Halvek beenden</translation>
    </message>
    <message>
        <source>About Halvek</source>
        <translation>Über Halvek</translation>
    </message>
    <message>
        <source>Hide Halvek</source>
        <translation>Halvek ausblenden</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Ausschneiden</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Einsetzen</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alles auswählen</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>Fenster</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Im Dock ablegen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Device connected</source>
        <translation>Gerät verbunden</translation>
    </message>
    <message>
        <source>%@, over the internet</source>
        <translation>%@, über das Internet</translation>
    </message>
    <message>
        <source>%@, on this Wi-Fi</source>
        <translation>%@, in diesem WLAN</translation>
    </message>
    <message>
        <source>Halvek %@ is available</source>
        <translation>Halvek %@ ist verfügbar</translation>
    </message>
    <message>
        <source>Click to download it. Then drag Halvek to Applications to replace this version.</source>
        <translation>Zum Laden klicken. Dann Halvek in „Programme“ ziehen, um diese Version zu ersetzen.</translation>
    </message>
    <message>
        <source>Linked with %@</source>
        <translation>Verbunden mit %@</translation>
    </message>
    <message>
        <source>The server is not answering.</source>
        <translation>Der Server antwortet nicht.</translation>
    </message>
    <message>
        <source>No code right now.</source>
        <translation>Gerade kein Code.</translation>
    </message>
    <message>
        <source>Could not start the server: %@</source>
        <translation>Der Server konnte nicht gestartet werden: %@</translation>
    </message>
    <message>
        <source>Could not change Start at Login</source>
        <translation>„Beim Anmelden starten“ konnte nicht geändert werden</translation>
    </message>
    <message>
        <source>You can also add Halvek yourself under System Settings → General → Login Items.</source>
        <translation>Du kannst Halvek auch selbst unter Systemeinstellungen → Allgemein → Anmeldeobjekte hinzufügen.</translation>
    </message>
    <message>
        <source>This copy of Halvek is damaged. Download it again.</source>
        <translation>Diese Kopie von Halvek ist beschädigt. Lade sie erneut.</translation>
    </message>
    <message>
        <source>This copy of Halvek is incomplete. Build it again with: npm run app</source>
        <translation>Diese Kopie von Halvek ist unvollständig. Baue sie erneut mit: npm run app</translation>
    </message>
    <message>
        <source>The Halvek folder was moved or deleted. Build the app again with: npm run app</source>
        <translation>Der Halvek-Ordner wurde bewegt oder gelöscht. Baue die App erneut mit: npm run app</translation>
    </message>
    <message>
        <source>Node.js was not found on this Mac.</source>
        <translation>Node.js wurde auf diesem Mac nicht gefunden.</translation>
    </message>
    <message>
        <source>Mouse and keyboard are blocked. Allow Halvek under System Settings → Privacy &amp; Security → Accessibility.</source>
        <translation>Maus und Tastatur sind blockiert. Erlaube Halvek unter Systemeinstellungen → Datenschutz &amp; Sicherheit → Bedienungshilfen.</translation>
    </message>
    <message>
        <source>The server stopped unexpectedly. See the log for details.</source>
        <translation>Der Server wurde unerwartet beendet. Details stehen im Protokoll.</translation>
    </message>
    <message>
        <source>Another copy of Halvek, or another program, is using the network port Halvek needs. Quit that one, then choose Restart Server.</source>
        <translation>Eine andere Kopie von Halvek oder ein anderes Programm benutzt den Netzwerkport, den Halvek braucht. Beende es und wähle dann „Server neu starten“.</translation>
    </message>
    <message>
        <source>Halvek is already running somewhere else (for example in a terminal). Stop that one first.</source>
        <translation>Halvek läuft bereits an anderer Stelle (zum Beispiel in einem Terminal). Beende es zuerst.</translation>
    </message>
    <message>
        <source>Needs attention</source>
        <translation>Braucht Aufmerksamkeit</translation>
    </message>
    <message>
        <source>Running</source>
        <translation>Läuft</translation>
    </message>
    <message>
        <source>Starting…</source>
        <translation>Startet …</translation>
    </message>
    <message>
        <source>1 device connected</source>
        <translation>1 Gerät verbunden</translation>
    </message>
    <message>
        <source>%d devices connected</source>
        <translation>%d Geräte verbunden</translation>
    </message>
    <message>
        <source>%d:%02d</source>
        <translation>%d:%02d</translation>
    </message>
    <message>
        <source>Overview</source>
        <translation>Übersicht</translation>
    </message>
    <message>
        <source>Connect a Device</source>
        <translation>Gerät verbinden</translation>
    </message>
    <message>
        <source>Devices</source>
        <translation>Geräte</translation>
    </message>
    <message>
        <source>Access</source>
        <translation>Zugriff</translation>
    </message>
    <message>
        <source>Screen and Sleep</source>
        <translation>Bildschirm und Ruhezustand</translation>
    </message>
    <message>
        <source>Permissions</source>
        <translation>Berechtigungen</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatisch</translation>
    </message>
</context>
</TS>
