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
        <source>Linking with the PIN is paused</source>
        <translation>Verbinden mit der PIN pausiert</translation>
    </message>
    <message>
        <source>Wrong PINs were tried on this computer. Linking with a link code or the QR code still works. Renew the PIN to link with the PIN again.</source>
        <translation>Auf diesem Computer wurden falsche PINs versucht. Verbinden mit einem Verbindungscode oder dem QR-Code geht weiterhin. Erneuere die PIN, um wieder mit der PIN zu verbinden.</translation>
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
        <source>Port %@ is in use by another program, so devices cannot reach Halvek. Quit that program, or start Halvek with another port, for example: PORT=%@ halvek</source>
        <translation>Port %@ wird von einem anderen Programm benutzt, daher erreichen Geräte Halvek nicht. Beende dieses Programm oder starte Halvek mit einem anderen Port, zum Beispiel: PORT=%@ halvek</translation>
    </message>
    <message>
        <source>Port %@ is in use by another program, so devices cannot reach Halvek. Quit that program, or start Halvek with another port, for example: PORT=%@ ./scripts/run</source>
        <translation>Port %@ wird von einem anderen Programm benutzt, daher erreichen Geräte Halvek nicht. Beende dieses Programm oder starte Halvek mit einem anderen Port, zum Beispiel: PORT=%@ ./scripts/run</translation>
    </message>
    <message>
        <source>Open the camera on your phone or tablet.</source>
        <translation>Öffne die Kamera auf deinem Telefon oder Tablet.</translation>
    </message>
    <message>
        <source>Point it at the code under **In a Browser** and open the link it shows: Halvek opens in the browser and links. Or type the address shown there into the browser, then the code.</source>
        <translation>Richte sie auf den Code unter **Im Browser** und öffne den Link, den sie zeigt: Halvek öffnet sich im Browser und koppelt sich. Oder tippe die dort gezeigte Adresse in den Browser und dann den Code.</translation>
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
    <message>
        <source>Who May Connect</source>
        <translation>Wer sich verbinden darf</translation>
    </message>
    <message>
        <source>Reach this Mac over the internet</source>
        <translation>Diesen Mac über das Internet erreichen</translation>
    </message>
    <message>
        <source>Off: devices connect only on the same Wi-Fi. Changing this restarts the server; connected devices come back by themselves.</source>
        <translation>Aus: Geräte verbinden sich nur im selben WLAN. Eine Änderung startet den Server neu; verbundene Geräte kommen von selbst zurück.</translation>
    </message>
    <message>
        <source>New devices may link with the PIN</source>
        <translation>Neue Geräte dürfen sich mit der PIN koppeln</translation>
    </message>
    <message>
        <source>Off: only with the QR code or link code that this Mac shows.</source>
        <translation>Aus: nur mit dem QR-Code oder Kopplungscode, den dieser Mac zeigt.</translation>
    </message>
    <message>
        <source>Tell me when a device connects</source>
        <translation>Melden, wenn sich ein Gerät verbindet</translation>
    </message>
    <message>
        <source>A notification on this Mac.</source>
        <translation>Eine Mitteilung auf diesem Mac.</translation>
    </message>
    <message>
        <source>What a Device May Do</source>
        <translation>Was ein Gerät darf</translation>
    </message>
    <message>
        <source>Share copied text</source>
        <translation>Kopierten Text teilen</translation>
    </message>
    <message>
        <source>What is copied on one can be pasted on the other.</source>
        <translation>Was auf dem einen kopiert wird, lässt sich auf dem anderen einsetzen.</translation>
    </message>
    <message>
        <source>Play the Mac's sound</source>
        <translation>Ton des Macs abspielen</translation>
    </message>
    <message>
        <source>Off: no device gets the Mac's sound, whatever its own setting.</source>
        <translation>Aus: Kein Gerät bekommt den Ton des Macs, was auch immer es selbst eingestellt hat.</translation>
    </message>
    <message>
        <source>When the Last Device Leaves</source>
        <translation>Wenn das letzte Gerät geht</translation>
    </message>
    <message>
        <source>Lock the Mac</source>
        <translation>Mac sperren</translation>
    </message>
    <message>
        <source>20 seconds after the device left, so a connection that drops and comes straight back does not lock it.</source>
        <translation>20 Sekunden nachdem das Gerät gegangen ist, damit eine Verbindung, die abbricht und gleich wiederkommt, ihn nicht sperrt.</translation>
    </message>
    <message>
        <source>Valid for %d:%02d</source>
        <translation>Gültig für %d:%02d</translation>
    </message>
    <message>
        <source>Making a code…</source>
        <translation>Code wird erstellt …</translation>
    </message>
    <message>
        <source>Pick %@ in the app and enter this PIN.</source>
        <translation>Wähle %@ in der App und gib diese PIN ein.</translation>
    </message>
    <message>
        <source>this Mac</source>
        <translation>diesen Mac</translation>
    </message>
    <message>
        <source>Copy Code</source>
        <translation>Code kopieren</translation>
    </message>
    <message>
        <source>New Code</source>
        <translation>Neuer Code</translation>
    </message>
    <message>
        <source>The code works once and changes every 5 minutes.</source>
        <translation>Der Code gilt einmal und wechselt alle 5 Minuten.</translation>
    </message>
    <message>
        <source>On the Same Wi-Fi</source>
        <translation>Im selben WLAN</translation>
    </message>
    <message>
        <source>PIN</source>
        <translation>PIN</translation>
    </message>
    <message>
        <source>No App on an Android Device Yet?</source>
        <translation>Noch keine App auf einem Android-Gerät?</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>Kopiert</translation>
    </message>
    <message>
        <source>Copy Link</source>
        <translation>Link kopieren</translation>
    </message>
    <message>
        <source>Open this in its browser</source>
        <translation>Öffne dies in seinem Browser</translation>
    </message>
    <message>
        <source>No App on the Device Yet?</source>
        <translation>Noch keine App auf dem Gerät?</translation>
    </message>
    <message>
        <source>Get Halvek</source>
        <translation>Halvek laden</translation>
    </message>
    <message>
        <source>The app is called Halvek in the App Store (iPhone and iPad) and on Google Play (Android).</source>
        <translation>Die App heißt Halvek, im App Store (iPhone und iPad) und bei Google Play (Android).</translation>
    </message>
    <message>
        <source>left of the Mac</source>
        <translation>links vom Mac</translation>
    </message>
    <message>
        <source>above the Mac</source>
        <translation>über dem Mac</translation>
    </message>
    <message>
        <source>below the Mac</source>
        <translation>unter dem Mac</translation>
    </message>
    <message>
        <source>right of the Mac</source>
        <translation>rechts vom Mac</translation>
    </message>
    <message>
        <source>Internet, through a relay</source>
        <translation>Internet, über ein Relay</translation>
    </message>
    <message>
        <source>Internet</source>
        <translation>Internet</translation>
    </message>
    <message>
        <source>This Wi-Fi</source>
        <translation>Dieses WLAN</translation>
    </message>
    <message>
        <source>Since %@</source>
        <translation>Seit %@</translation>
    </message>
    <message>
        <source>In the background</source>
        <translation>Im Hintergrund</translation>
    </message>
    <message>
        <source>In use</source>
        <translation>In Benutzung</translation>
    </message>
    <message>
        <source>Extra screen, %@</source>
        <translation>Zusätzlicher Bildschirm, %@</translation>
    </message>
    <message>
        <source>Shows and controls the Mac's screen</source>
        <translation>Zeigt und steuert den Bildschirm des Macs</translation>
    </message>
    <message>
        <source>Trackpad and keyboard</source>
        <translation>Trackpad und Tastatur</translation>
    </message>
    <message>
        <source>Linked %@</source>
        <translation>Gekoppelt am %@</translation>
    </message>
    <message>
        <source>connected now</source>
        <translation>jetzt verbunden</translation>
    </message>
    <message>
        <source>last seen %@</source>
        <translation>zuletzt gesehen %@</translation>
    </message>
    <message>
        <source>Linked Devices</source>
        <translation>Gekoppelte Geräte</translation>
    </message>
    <message>
        <source>Link Another</source>
        <translation>Weiteres koppeln</translation>
    </message>
    <message>
        <source>With the QR code or a link code</source>
        <translation>Mit dem QR-Code oder einem Kopplungscode</translation>
    </message>
    <message>
        <source>Works on any network.</source>
        <translation>Funktioniert in jedem Netzwerk.</translation>
    </message>
    <message>
        <source>PIN for this Wi-Fi</source>
        <translation>PIN für dieses WLAN</translation>
    </message>
    <message>
        <source>New PIN</source>
        <translation>Neue PIN</translation>
    </message>
    <message>
        <source>Switched off</source>
        <translation>Ausgeschaltet</translation>
    </message>
    <message>
        <source>For a device on the same network. Devices that are linked keep working after a new PIN.</source>
        <translation>Für ein Gerät im selben Netzwerk. Gekoppelte Geräte funktionieren nach einer neuen PIN weiter.</translation>
    </message>
    <message>
        <source>New devices link only with the QR code or link code (see Access).</source>
        <translation>Neue Geräte koppeln sich nur mit dem QR-Code oder Kopplungscode (siehe Zugriff).</translation>
    </message>
    <message>
        <source>No device is linked yet.</source>
        <translation>Noch kein Gerät gekoppelt.</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Umbenennen</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Rename Device</source>
        <translation>Gerät umbenennen</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Remove %@?</source>
        <translation>%@ entfernen?</translation>
    </message>
    <message>
        <source>this device</source>
        <translation>dieses Gerät</translation>
    </message>
    <message>
        <source>It can no longer connect to this Mac until it is linked again. If it is connected now, that connection ends.</source>
        <translation>Es kann sich nicht mehr mit diesem Mac verbinden, bis es erneut gekoppelt wird. Ist es gerade verbunden, endet diese Verbindung.</translation>
    </message>
    <message>
        <source>Version %@ is out. Download it, then drag Halvek to Applications to replace this one.</source>
        <translation>Version %@ ist erschienen. Lade sie und zieh Halvek dann in „Programme“, um diese Version zu ersetzen.</translation>
    </message>
    <message>
        <source>Halvek looks for a newer version twice a day and tells you when there is one.</source>
        <translation>Halvek sucht zweimal am Tag nach einer neueren Version und sagt Bescheid, wenn es eine gibt.</translation>
    </message>
    <message>
        <source>This Mac</source>
        <translation>Dieser Mac</translation>
    </message>
    <message>
        <source>Start at login</source>
        <translation>Beim Anmelden starten</translation>
    </message>
    <message>
        <source>Show in the Dock</source>
        <translation>Im Dock zeigen</translation>
    </message>
    <message>
        <source>Off: only the icon next to the clock.</source>
        <translation>Aus: nur das Symbol neben der Uhr.</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>Automatic follows the language of this Mac. Halvek starts again to change it; connected devices come back by themselves.</source>
        <translation>Automatisch folgt der Sprache dieses Macs. Halvek startet für den Wechsel neu; verbundene Geräte kommen von selbst zurück.</translation>
    </message>
    <message>
        <source>Name shown on your devices</source>
        <translation>Name auf deinen Geräten</translation>
    </message>
    <message>
        <source>Empty: the Mac's own name.</source>
        <translation>Leer: der eigene Name des Macs.</translation>
    </message>
    <message>
        <source>Halvek for Mac</source>
        <translation>Halvek für Mac</translation>
    </message>
    <message>
        <source>Android App</source>
        <translation>Android-App</translation>
    </message>
    <message>
        <source>Addresses</source>
        <translation>Adressen</translation>
    </message>
    <message>
        <source>For typing into the app by hand, when it does not find the Mac by itself.</source>
        <translation>Zum Eintippen in der App, wenn sie den Mac nicht von selbst findet.</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Server</translation>
    </message>
    <message>
        <source>Log</source>
        <translation>Protokoll</translation>
    </message>
    <message>
        <source>Download %@</source>
        <translation>%@ laden</translation>
    </message>
    <message>
        <source>Version %@</source>
        <translation>Version %@</translation>
    </message>
    <message>
        <source>Android app, build %@</source>
        <translation>Android-App, Build %@</translation>
    </message>
    <message>
        <source>Open this in the device's browser to install it: %@</source>
        <translation>Öffne dies im Browser des Geräts, um sie zu installieren: %@</translation>
    </message>
    <message>
        <source>This Mac is not on a network.</source>
        <translation>Dieser Mac ist in keinem Netzwerk.</translation>
    </message>
    <message>
        <source>Needs Attention</source>
        <translation>Braucht Aufmerksamkeit</translation>
    </message>
    <message>
        <source>Halvek Is Running</source>
        <translation>Halvek läuft</translation>
    </message>
    <message>
        <source>Reachable on this Wi-Fi</source>
        <translation>Erreichbar in diesem WLAN</translation>
    </message>
    <message>
        <source>Reachable on this Wi-Fi only</source>
        <translation>Nur in diesem WLAN erreichbar</translation>
    </message>
    <message>
        <source>Reachable on this Wi-Fi and over the internet</source>
        <translation>Erreichbar in diesem WLAN und über das Internet</translation>
    </message>
    <message>
        <source>Reachable on this Wi-Fi. The service that connects devices over the internet is not answering right now.</source>
        <translation>Erreichbar in diesem WLAN. Der Dienst, der Geräte über das Internet verbindet, antwortet gerade nicht.</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Trennen</translation>
    </message>
    <message>
        <source>Connected Now</source>
        <translation>Jetzt verbunden</translation>
    </message>
    <message>
        <source>In order</source>
        <translation>In Ordnung</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Zeigen</translation>
    </message>
    <message>
        <source>Mouse, keyboard and screen are allowed</source>
        <translation>Maus, Tastatur und Bildschirm sind erlaubt</translation>
    </message>
    <message>
        <source>macOS is still blocking something</source>
        <translation>macOS blockiert noch etwas</translation>
    </message>
    <message>
        <source>Open Halvek on a phone or tablet that is linked, or connect a new one.</source>
        <translation>Öffne Halvek auf einem gekoppelten Telefon oder Tablet oder verbinde ein neues.</translation>
    </message>
    <message>
        <source>What macOS Must Allow</source>
        <translation>Was macOS erlauben muss</translation>
    </message>
    <message>
        <source>Switch on "Halvek" on that page of System Settings. If it is on there but still shows as missing here, switch it off and on again, then choose Restart Server under General.</source>
        <translation>Schalte „Halvek“ auf dieser Seite der Systemeinstellungen ein. Ist es dort an, fehlt hier aber noch, schalte es aus und wieder ein und wähle dann „Server neu starten“ unter „Allgemein“.</translation>
    </message>
    <message>
        <source>Allowed</source>
        <translation>Erlaubt</translation>
    </message>
    <message>
        <source>Not allowed</source>
        <translation>Nicht erlaubt</translation>
    </message>
    <message>
        <source>Open System Settings</source>
        <translation>Systemeinstellungen öffnen</translation>
    </message>
    <message>
        <source>The device stands %@</source>
        <translation>Das Gerät steht %@</translation>
    </message>
    <message>
        <source>Mac</source>
        <translation>Mac</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Gerät</translation>
    </message>
    <message>
        <source>Extra Screen</source>
        <translation>Zusätzlicher Bildschirm</translation>
    </message>
    <message>
        <source>Sleep</source>
        <translation>Ruhezustand</translation>
    </message>
    <message>
        <source>Keep the Mac awake while a device is in use</source>
        <translation>Mac wach halten, solange ein Gerät benutzt wird</translation>
    </message>
    <message>
        <source>And its display on while a device shows the screen.</source>
        <translation>Und seinen Bildschirm an, solange ein Gerät den Bildschirm zeigt.</translation>
    </message>
    <message>
        <source>Stay reachable</source>
        <translation>Erreichbar bleiben</translation>
    </message>
    <message>
        <source>On power, the Mac does not go to sleep, so it can be reached from away at any time. A MacBook with its lid closed still sleeps unless a display is attached.</source>
        <translation>Am Netzteil schläft der Mac nicht ein und ist so jederzeit von unterwegs erreichbar. Ein MacBook mit geschlossenem Deckel schläft trotzdem, außer ein Bildschirm ist angeschlossen.</translation>
    </message>
    <message>
        <source>Wake the display when a device connects</source>
        <translation>Bildschirm wecken, wenn sich ein Gerät verbindet</translation>
    </message>
    <message>
        <source>No device is in use as an extra screen right now. On the device, open the Second Screen tab. After that you choose here where it stands.</source>
        <translation>Gerade dient kein Gerät als zusätzlicher Bildschirm. Öffne auf dem Gerät den Tab „Zweiter Bildschirm“. Danach wählst du hier, wo er steht.</translation>
    </message>
    <message>
        <source>%@ stands</source>
        <translation>%@ steht</translation>
    </message>
    <message>
        <source>The pointer leaves the Mac's screen on that side to reach the device. The device remembers it.</source>
        <translation>Der Zeiger verlässt den Bildschirm des Macs auf dieser Seite, um das Gerät zu erreichen. Das Gerät merkt es sich.</translation>
    </message>
    <message>
        <source>That did not work</source>
        <translation>Das hat nicht geklappt</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Set Up Halvek</source>
        <translation>Halvek einrichten</translation>
    </message>
    <message>
        <source>macOS asks for your permission twice before a phone or tablet can use this Mac. Each takes a few seconds, and you only do it once.</source>
        <translation>macOS fragt zweimal nach deiner Erlaubnis, bevor ein Telefon oder Tablet diesen Mac benutzen kann. Das dauert jeweils ein paar Sekunden, und du machst es nur einmal.</translation>
    </message>
    <message>
        <source>Set Up Later</source>
        <translation>Später einrichten</translation>
    </message>
    <message>
        <source>Until both are allowed, a device shows no picture or cannot click and type. You find them again under Permissions.</source>
        <translation>Solange nicht beides erlaubt ist, zeigt ein Gerät kein Bild oder kann nicht klicken und tippen. Du findest beides wieder unter „Berechtigungen“.</translation>
    </message>
    <message>
        <source>Lets your device move the pointer and type on this Mac.</source>
        <translation>Damit kann dein Gerät den Zeiger bewegen und auf diesem Mac tippen.</translation>
    </message>
    <message>
        <source>Lets your device show this Mac's screen and play its sound.</source>
        <translation>Damit kann dein Gerät den Bildschirm dieses Macs zeigen und seinen Ton abspielen.</translation>
    </message>
    <message>
        <source>Switched on in System Settings? macOS only tells an app after it was opened again.</source>
        <translation>In den Systemeinstellungen eingeschaltet? macOS teilt es einer App erst mit, nachdem sie neu geöffnet wurde.</translation>
    </message>
    <message>
        <source>Lets your device show this Mac's screen and play its sound. macOS may offer "Quit &amp; Reopen" afterwards: choose that.</source>
        <translation>Damit kann dein Gerät den Bildschirm dieses Macs zeigen und seinen Ton abspielen. macOS bietet danach vielleicht „Beenden &amp; erneut öffnen“ an: Wähle das.</translation>
    </message>
    <message>
        <source>Reopen Halvek</source>
        <translation>Halvek neu öffnen</translation>
    </message>
    <message>
        <source>Allow…</source>
        <translation>Erlauben …</translation>
    </message>
    <message>
        <source>This Mac is ready. Link your phone or tablet with the QR code or the PIN.</source>
        <translation>Dieser Mac ist bereit. Kopple dein Telefon oder Tablet mit dem QR-Code oder der PIN.</translation>
    </message>
    <message>
        <source>When both are allowed: link your phone or tablet with the QR code or the PIN.</source>
        <translation>Wenn beides erlaubt ist: Kopple dein Telefon oder Tablet mit dem QR-Code oder der PIN.</translation>
    </message>
    <message>
        <source>Both ways</source>
        <translation>In beide Richtungen</translation>
    </message>
    <message>
        <source>Mac to device only</source>
        <translation>Nur vom Mac zum Gerät</translation>
    </message>
    <message>
        <source>Device to Mac only</source>
        <translation>Nur vom Gerät zum Mac</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Never</source>
        <translation>Nie</translation>
    </message>
    <message>
        <source>After a connection over the internet</source>
        <translation>Nach einer Verbindung über das Internet</translation>
    </message>
    <message>
        <source>Always</source>
        <translation>Immer</translation>
    </message>
    <message>
        <source>Left of the Mac</source>
        <translation>Links vom Mac</translation>
    </message>
    <message>
        <source>Right of the Mac</source>
        <translation>Rechts vom Mac</translation>
    </message>
    <message>
        <source>Above the Mac</source>
        <translation>Über dem Mac</translation>
    </message>
    <message>
        <source>Below the Mac</source>
        <translation>Unter dem Mac</translation>
    </message>
    <message>
        <source>Accessibility</source>
        <translation>Bedienungshilfen</translation>
    </message>
    <message>
        <source>Screen &amp; System Audio Recording</source>
        <translation>Bildschirm- &amp; Systemaudioaufnahme</translation>
    </message>
    <message>
        <source>Lets a device move the pointer and type.</source>
        <translation>Damit kann ein Gerät den Zeiger bewegen und tippen.</translation>
    </message>
    <message>
        <source>Lets a device show the Mac's screen and play its sound.</source>
        <translation>Damit kann ein Gerät den Bildschirm des Macs zeigen und seinen Ton abspielen.</translation>
    </message>
    <message>
        <source>macOS does not let Halvek show notifications. Allow it under System Settings → Notifications, then switch this on again.</source>
        <translation>macOS erlaubt Halvek keine Mitteilungen. Erlaube sie unter Systemeinstellungen → Mitteilungen und schalte dies dann erneut ein.</translation>
    </message>
    <message>
        <source>Open **Halvek** on your phone or tablet.</source>
        <translation>Öffne **Halvek** auf deinem Telefon oder Tablet.</translation>
    </message>
    <message>
        <source>Tap **Scan QR Code** and point it at this code, or type the code in the field below it.</source>
        <translation>Tippe auf **QR-Code scannen** und richte es auf diesen Code, oder gib den Code in das Feld darunter ein.</translation>
    </message>
    <message>
        <source>Done. The device stays linked: on this Wi-Fi it connects directly, elsewhere over the internet.</source>
        <translation>Fertig. Das Gerät bleibt gekoppelt: In diesem WLAN verbindet es sich direkt, anderswo über das Internet.</translation>
    </message>
    <message>
        <source>A notification on this computer.</source>
        <translation>Eine Mitteilung auf diesem Computer.</translation>
    </message>
    <message>
        <source>A phone or tablet needs two things of this computer: the pointer and keyboard, and a view of the screen. This desktop gives both to Halvek without asking you.</source>
        <translation>Ein Telefon oder Tablet braucht zweierlei von diesem Computer: Zeiger und Tastatur sowie den Blick auf den Bildschirm. Dieser Desktop gibt Halvek beides, ohne dich zu fragen.</translation>
    </message>
    <message>
        <source>Above this computer</source>
        <translation>Über diesem Computer</translation>
    </message>
    <message>
        <source>Automatic follows the language of this computer. Halvek starts again to change it; connected devices come back by themselves.</source>
        <translation>Automatisch folgt der Sprache dieses Computers. Halvek startet dafür neu; verbundene Geräte kommen von selbst zurück.</translation>
    </message>
    <message>
        <source>Below this computer</source>
        <translation>Unter diesem Computer</translation>
    </message>
    <message>
        <source>Click to download it, then install it in place of this version.</source>
        <translation>Klicke, um es zu laden, und installiere es dann anstelle dieser Version.</translation>
    </message>
    <message>
        <source>Computer</source>
        <translation>Computer</translation>
    </message>
    <message>
        <source>Computer to device only</source>
        <translation>Nur vom Computer zum Gerät</translation>
    </message>
    <message>
        <source>Device to computer only</source>
        <translation>Nur vom Gerät zum Computer</translation>
    </message>
    <message>
        <source>Empty: the computer's own name.</source>
        <translation>Leer: der eigene Name des Computers.</translation>
    </message>
    <message>
        <source>For typing into the app by hand, when it does not find the computer by itself.</source>
        <translation>Zum Eintippen in der App, wenn sie den Computer nicht von selbst findet.</translation>
    </message>
    <message>
        <source>Halvek for Linux</source>
        <translation>Halvek für Linux</translation>
    </message>
    <message>
        <source>Halvek opens in its browser and links at once. Or type this address into the browser and enter the code or the PIN:</source>
        <translation>Halvek öffnet sich im Browser und koppelt sofort. Oder gib diese Adresse im Browser ein und dann den Code oder die PIN:</translation>
    </message>
    <message>
        <source>In a Browser</source>
        <translation>Im Browser</translation>
    </message>
    <message>
        <source>It can no longer connect to this computer until it is linked again. If it is connected now, that connection ends.</source>
        <translation>Es kann sich erst wieder mit diesem Computer verbinden, wenn es neu gekoppelt ist. Ist es gerade verbunden, endet diese Verbindung.</translation>
    </message>
    <message>
        <source>Keep this computer awake while a device is in use</source>
        <translation>Diesen Computer wach halten, solange ein Gerät benutzt wird</translation>
    </message>
    <message>
        <source>Left of this computer</source>
        <translation>Links von diesem Computer</translation>
    </message>
    <message>
        <source>Lets a device show this computer's screen and play its sound.</source>
        <translation>Damit ein Gerät den Bildschirm dieses Computers zeigen und seinen Ton abspielen kann.</translation>
    </message>
    <message>
        <source>Lets your device move the pointer and type on this computer.</source>
        <translation>Damit dein Gerät auf diesem Computer den Zeiger bewegen und tippen kann.</translation>
    </message>
    <message>
        <source>Lets your device show this computer's screen and play its sound.</source>
        <translation>Damit dein Gerät den Bildschirm dieses Computers zeigen und seinen Ton abspielen kann.</translation>
    </message>
    <message>
        <source>Lock this computer</source>
        <translation>Diesen Computer sperren</translation>
    </message>
    <message>
        <source>Mouse and keyboard are blocked: this desktop does not let Halvek control them. The log tells why; then choose Restart Server.</source>
        <translation>Maus und Tastatur sind blockiert: Dieser Desktop lässt Halvek sie nicht steuern. Das Protokoll sagt, warum; wähle dann Server neu starten.</translation>
    </message>
    <message>
        <source>Node.js was not found on this computer.</source>
        <translation>Node.js wurde auf diesem Computer nicht gefunden.</translation>
    </message>
    <message>
        <source>Not allowed on this desktop right now. The log tells why.</source>
        <translation>Auf diesem Desktop gerade nicht erlaubt. Das Protokoll sagt, warum.</translation>
    </message>
    <message>
        <source>Off: no device gets this computer's sound, whatever its own setting.</source>
        <translation>Aus: Kein Gerät bekommt den Ton dieses Computers, egal wie es eingestellt ist.</translation>
    </message>
    <message>
        <source>Off: only the icon in the panel.</source>
        <translation>Aus: nur das Symbol in der Leiste.</translation>
    </message>
    <message>
        <source>Off: only with the QR code or link code that this computer shows.</source>
        <translation>Aus: nur mit dem QR-Code oder Kopplungscode, den dieser Computer zeigt.</translation>
    </message>
    <message>
        <source>On this desktop every program may move the pointer, type and see the screen, so there is nothing to switch on. If one still shows as not allowed here, choose Restart Server under General.</source>
        <translation>Auf diesem Desktop darf jedes Programm den Zeiger bewegen, tippen und den Bildschirm sehen; es gibt also nichts einzuschalten. Zeigt hier trotzdem eines „Nicht erlaubt“, wähle unter Allgemein Server neu starten.</translation>
    </message>
    <message>
        <source>Play this computer's sound</source>
        <translation>Ton dieses Computers abspielen</translation>
    </message>
    <message>
        <source>Pointer and Keyboard</source>
        <translation>Zeiger und Tastatur</translation>
    </message>
    <message>
        <source>QR code</source>
        <translation>QR-Code</translation>
    </message>
    <message>
        <source>QR code for the browser</source>
        <translation>QR-Code für den Browser</translation>
    </message>
    <message>
        <source>Reach this computer over the internet</source>
        <translation>Diesen Computer über das Internet erreichen</translation>
    </message>
    <message>
        <source>Right of this computer</source>
        <translation>Rechts von diesem Computer</translation>
    </message>
    <message>
        <source>Scan this with the phone or tablet's camera</source>
        <translation>Scanne dies mit der Kamera des Telefons oder Tablets</translation>
    </message>
    <message>
        <source>Screen and Sound</source>
        <translation>Bildschirm und Ton</translation>
    </message>
    <message>
        <source>Show in the Taskbar</source>
        <translation>In der Taskleiste zeigen</translation>
    </message>
    <message>
        <source>Shows and controls this computer's screen</source>
        <translation>Zeigt und steuert den Bildschirm dieses Computers</translation>
    </message>
    <message>
        <source>Switched on in the desktop's settings? Some desktops only tell a program after it was opened again.</source>
        <translation>In den Einstellungen des Desktops eingeschaltet? Manche Desktops teilen es einem Programm erst mit, wenn es neu geöffnet wurde.</translation>
    </message>
    <message>
        <source>The pointer leaves this computer's screen on that side to reach the device. The device remembers it.</source>
        <translation>Der Zeiger verlässt den Bildschirm dieses Computers auf dieser Seite, um zum Gerät zu gelangen. Das Gerät merkt es sich.</translation>
    </message>
    <message>
        <source>This Computer</source>
        <translation>Dieser Computer</translation>
    </message>
    <message>
        <source>This computer does not go to sleep, so it can be reached from away at any time. A laptop still sleeps when its lid is closed.</source>
        <translation>Dieser Computer geht nicht in den Ruhezustand und ist so jederzeit von unterwegs erreichbar. Ein Laptop schläft trotzdem, wenn sein Deckel zu ist.</translation>
    </message>
    <message>
        <source>This computer is not on a network.</source>
        <translation>Dieser Computer ist in keinem Netzwerk.</translation>
    </message>
    <message>
        <source>This computer is ready. Link your phone or tablet with the QR code or the PIN.</source>
        <translation>Dieser Computer ist bereit. Kopple dein Telefon oder Tablet mit dem QR-Code oder der PIN.</translation>
    </message>
    <message>
        <source>This desktop does not let Halvek show notifications. Allow them in the desktop's settings, then switch this on again.</source>
        <translation>Dieser Desktop lässt Halvek keine Mitteilungen zeigen. Erlaube sie in den Einstellungen des Desktops und schalte dies dann wieder ein.</translation>
    </message>
    <message>
        <source>This desktop is still blocking something</source>
        <translation>Dieser Desktop blockiert noch etwas</translation>
    </message>
    <message>
        <source>Version %@ is out. Download it and install it in place of this one.</source>
        <translation>Version %@ ist da. Lade sie und installiere sie anstelle dieser.</translation>
    </message>
    <message>
        <source>What This Desktop Allows</source>
        <translation>Was dieser Desktop erlaubt</translation>
    </message>
    <message>
        <source>You can also add Halvek yourself to the programs that start at login, in the desktop's settings.</source>
        <translation>Du kannst Halvek auch selbst in den Einstellungen des Desktops zu den Programmen hinzufügen, die bei der Anmeldung starten.</translation>
    </message>
    <message>
        <source>above this computer</source>
        <translation>über diesem Computer</translation>
    </message>
    <message>
        <source>below this computer</source>
        <translation>unter diesem Computer</translation>
    </message>
    <message>
        <source>left of this computer</source>
        <translation>links von diesem Computer</translation>
    </message>
    <message>
        <source>right of this computer</source>
        <translation>rechts von diesem Computer</translation>
    </message>
    <message>
        <source>this computer</source>
        <translation>diesen Computer</translation>
    </message>
    <message>
        <source>A device needs a name.</source>
        <translation>Ein Gerät braucht einen Namen.</translation>
    </message>
    <message>
        <source>A name may have at most 63 characters.</source>
        <translation>Ein Name darf höchstens 63 Zeichen haben.</translation>
    </message>
    <message>
        <source>A name must be one line of text.</source>
        <translation>Ein Name muss eine Textzeile sein.</translation>
    </message>
    <message>
        <source>This device is no longer linked.</source>
        <translation>Dieses Gerät ist nicht mehr gekoppelt.</translation>
    </message>
    <message>
        <source>This device is no longer connected.</source>
        <translation>Dieses Gerät ist nicht mehr verbunden.</translation>
    </message>
    <message>
        <source>The PIN is fixed in the server's configuration.</source>
        <translation>Die PIN ist in der Konfiguration des Servers fest eingestellt.</translation>
    </message>
    <message>
        <source>Rendezvous address</source>
        <translation>Rendezvous-Adresse</translation>
    </message>
    <message>
        <source>The service that connects devices over the internet, such as https://rendezvous.example.org. Empty: none.</source>
        <translation>Der Dienst, der Geräte über das Internet verbindet, etwa https://rendezvous.example.org. Leer: keiner.</translation>
    </message>
    <message>
        <source>Privacy</source>
        <translation>Privatsphäre</translation>
    </message>
    <message>
        <source>Hide the Mac's screen while a device shows it</source>
        <translation>Bildschirm des Mac verbergen, solange ein Gerät ihn zeigt</translation>
    </message>
    <message>
        <source>Hide this computer's screen while a device shows it</source>
        <translation>Bildschirm dieses Computers verbergen, solange ein Gerät ihn zeigt</translation>
    </message>
    <message>
        <source>Its displays go black for people nearby; the device still shows the desktop. A device can also ask for it.</source>
        <translation>Seine Bildschirme werden für Personen in der Nähe schwarz; das Gerät zeigt den Schreibtisch weiterhin. Ein Gerät kann es auch selbst verlangen.</translation>
    </message>
</context>
</TS>
