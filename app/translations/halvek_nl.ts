<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nl">
<context>
    <name>Halvek</name>
    <message>
        <source>Halvek</source>
        <translation>Halvek</translation>
    </message>
    <message>
        <source>Halvek is running</source>
        <translation>Halvek draait</translation>
    </message>
    <message>
        <source>Halvek is starting…</source>
        <translation>Halvek start…</translation>
    </message>
    <message>
        <source>Halvek needs attention</source>
        <translation>Halvek vraagt aandacht</translation>
    </message>
    <message>
        <source>Connected: %@</source>
        <translation>Verbonden: %@</translation>
    </message>
    <message>
        <source>No device connected</source>
        <translation>Geen apparaat verbonden</translation>
    </message>
    <message>
        <source>Download Halvek %@…</source>
        <translation>Halvek %@ downloaden…</translation>
    </message>
    <message>
        <source>Connect a Device…</source>
        <translation>Apparaat verbinden…</translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation>Instellingen…</translation>
    </message>
    <message>
        <source>Start Server</source>
        <translation>Server starten</translation>
    </message>
    <message>
        <source>Restart Server</source>
        <translation>Server opnieuw starten</translation>
    </message>
    <message>
        <source>Show Log</source>
        <translation>Logboek tonen</translation>
    </message>
    <message>
        <source>Quit Halvek</source>
        <translation>Halvek stoppen</translation>
    </message>
    <message>
        <source>About Halvek</source>
        <translation>Over Halvek</translation>
    </message>
    <message>
        <source>Hide Halvek</source>
        <translation>Verberg Halvek</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Wijzig</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Knip</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieer</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Plak</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Selecteer alles</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>Venster</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Minimaliseer</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Sluit</translation>
    </message>
    <message>
        <source>Linking with the PIN is paused</source>
        <translation>Koppelen met de pincode gepauzeerd</translation>
    </message>
    <message>
        <source>Wrong PINs were tried on this computer. Linking with a link code or the QR code still works. Renew the PIN to link with the PIN again.</source>
        <translation>Op deze computer zijn verkeerde pincodes geprobeerd. Koppelen met een koppelcode of de QR-code werkt nog steeds. Vernieuw de pincode om weer met de pincode te koppelen.</translation>
    </message>
    <message>
        <source>Device connected</source>
        <translation>Apparaat verbonden</translation>
    </message>
    <message>
        <source>%@, over the internet</source>
        <translation>%@, via het internet</translation>
    </message>
    <message>
        <source>%@, on this Wi-Fi</source>
        <translation>%@, op dit wifinetwerk</translation>
    </message>
    <message>
        <source>Halvek %@ is available</source>
        <translation>Halvek %@ is beschikbaar</translation>
    </message>
    <message>
        <source>Click to download it. Then drag Halvek to Applications to replace this version.</source>
        <translation>Klik om te downloaden. Sleep Halvek daarna naar Apps om deze versie te vervangen.</translation>
    </message>
    <message>
        <source>Linked with %@</source>
        <translation>Gekoppeld met %@</translation>
    </message>
    <message>
        <source>The server is not answering.</source>
        <translation>De server reageert niet.</translation>
    </message>
    <message>
        <source>No code right now.</source>
        <translation>Nu geen code.</translation>
    </message>
    <message>
        <source>Could not start the server: %@</source>
        <translation>Kan de server niet starten: %@</translation>
    </message>
    <message>
        <source>Could not change Start at Login</source>
        <translation>Kan 'Open bij inloggen' niet wijzigen</translation>
    </message>
    <message>
        <source>You can also add Halvek yourself under System Settings → General → Login Items.</source>
        <translation>Je kunt Halvek ook zelf toevoegen via Systeeminstellingen → Algemeen → Inlogonderdelen.</translation>
    </message>
    <message>
        <source>This copy of Halvek is damaged. Download it again.</source>
        <translation>Deze kopie van Halvek is beschadigd. Download hem opnieuw.</translation>
    </message>
    <message>
        <source>This copy of Halvek is incomplete. Build it again with: npm run app</source>
        <translation>Deze kopie van Halvek is onvolledig. Bouw hem opnieuw met: npm run app</translation>
    </message>
    <message>
        <source>The Halvek folder was moved or deleted. Build the app again with: npm run app</source>
        <translation>De Halvek-map is verplaatst of verwijderd. Bouw de app opnieuw met: npm run app</translation>
    </message>
    <message>
        <source>Node.js was not found on this Mac.</source>
        <translation>Node.js is niet gevonden op deze Mac.</translation>
    </message>
    <message>
        <source>Mouse and keyboard are blocked. Allow Halvek under System Settings → Privacy &amp; Security → Accessibility.</source>
        <translation>Muis en toetsenbord zijn geblokkeerd. Sta Halvek toe via Systeeminstellingen → Privacy en beveiliging → Toegankelijkheid.</translation>
    </message>
    <message>
        <source>The server stopped unexpectedly. See the log for details.</source>
        <translation>De server is onverwacht gestopt. Zie het logboek voor details.</translation>
    </message>
    <message>
        <source>Another copy of Halvek, or another program, is using the network port Halvek needs. Quit that one, then choose Restart Server.</source>
        <translation>Een andere kopie van Halvek, of een ander programma, gebruikt de netwerkpoort die Halvek nodig heeft. Stop dat programma en kies daarna 'Server opnieuw starten'.</translation>
    </message>
    <message>
        <source>Halvek is already running somewhere else (for example in a terminal). Stop that one first.</source>
        <translation>Halvek draait al ergens anders (bijvoorbeeld in een terminal). Stop die eerst.</translation>
    </message>
    <message>
        <source>Port %@ is in use by another program, so devices cannot reach Halvek. Quit that program, or start Halvek with another port, for example: PORT=%@ halvek</source>
        <translation>Poort %@ wordt door een ander programma gebruikt, dus apparaten bereiken Halvek niet. Sluit dat programma, of start Halvek met een andere poort, bijvoorbeeld: PORT=%@ halvek</translation>
    </message>
    <message>
        <source>Port %@ is in use by another program, so devices cannot reach Halvek. Quit that program, or start Halvek with another port, for example: PORT=%@ ./scripts/run</source>
        <translation>Poort %@ wordt door een ander programma gebruikt, dus apparaten bereiken Halvek niet. Sluit dat programma, of start Halvek met een andere poort, bijvoorbeeld: PORT=%@ ./scripts/run</translation>
    </message>
    <message>
        <source>Open the camera on your phone or tablet.</source>
        <translation>Open de camera op je telefoon of tablet.</translation>
    </message>
    <message>
        <source>Point it at the code under **In a Browser** and open the link it shows: Halvek opens in the browser and links. Or type the address shown there into the browser, then the code.</source>
        <translation>Richt hem op de code onder **In een browser** en open de link die hij toont: Halvek opent in de browser en koppelt. Of typ het adres dat daar staat in de browser, en daarna de code.</translation>
    </message>
    <message>
        <source>Needs attention</source>
        <translation>Vraagt aandacht</translation>
    </message>
    <message>
        <source>Running</source>
        <translation>Actief</translation>
    </message>
    <message>
        <source>Starting…</source>
        <translation>Starten…</translation>
    </message>
    <message>
        <source>1 device connected</source>
        <translation>1 apparaat verbonden</translation>
    </message>
    <message>
        <source>%d devices connected</source>
        <translation>%d apparaten verbonden</translation>
    </message>
    <message>
        <source>%d:%02d</source>
        <translation>%d:%02d</translation>
    </message>
    <message>
        <source>Overview</source>
        <translation>Overzicht</translation>
    </message>
    <message>
        <source>Connect a Device</source>
        <translation>Apparaat verbinden</translation>
    </message>
    <message>
        <source>Devices</source>
        <translation>Apparaten</translation>
    </message>
    <message>
        <source>Access</source>
        <translation>Toegang</translation>
    </message>
    <message>
        <source>Screen and Sleep</source>
        <translation>Scherm en sluimer</translation>
    </message>
    <message>
        <source>Permissions</source>
        <translation>Toestemmingen</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Algemeen</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>Who May Connect</source>
        <translation>Wie verbinding mag maken</translation>
    </message>
    <message>
        <source>Reach this Mac over the internet</source>
        <translation>Deze Mac via het internet bereiken</translation>
    </message>
    <message>
        <source>Off: devices connect only on the same Wi-Fi. Changing this restarts the server; connected devices come back by themselves.</source>
        <translation>Uit: apparaten maken alleen verbinding op hetzelfde wifinetwerk. Wijzigen herstart de server; verbonden apparaten komen vanzelf terug.</translation>
    </message>
    <message>
        <source>New devices may link with the PIN</source>
        <translation>Nieuwe apparaten mogen koppelen met de pincode</translation>
    </message>
    <message>
        <source>Off: only with the QR code or link code that this Mac shows.</source>
        <translation>Uit: alleen met de QR-code of koppelcode die deze Mac toont.</translation>
    </message>
    <message>
        <source>Tell me when a device connects</source>
        <translation>Meld het als een apparaat verbinding maakt</translation>
    </message>
    <message>
        <source>A notification on this Mac.</source>
        <translation>Een melding op deze Mac.</translation>
    </message>
    <message>
        <source>What a Device May Do</source>
        <translation>Wat een apparaat mag</translation>
    </message>
    <message>
        <source>Share copied text</source>
        <translation>Gekopieerde tekst delen</translation>
    </message>
    <message>
        <source>What is copied on one can be pasted on the other.</source>
        <translation>Wat op het ene wordt gekopieerd, kan op het andere worden geplakt.</translation>
    </message>
    <message>
        <source>Play the Mac's sound</source>
        <translation>Geluid van de Mac afspelen</translation>
    </message>
    <message>
        <source>Off: no device gets the Mac's sound, whatever its own setting.</source>
        <translation>Uit: geen apparaat krijgt het geluid van de Mac, wat het zelf ook instelt.</translation>
    </message>
    <message>
        <source>When the Last Device Leaves</source>
        <translation>Als het laatste apparaat weggaat</translation>
    </message>
    <message>
        <source>Lock the Mac</source>
        <translation>Mac vergrendelen</translation>
    </message>
    <message>
        <source>20 seconds after the device left, so a connection that drops and comes straight back does not lock it.</source>
        <translation>20 seconden nadat het apparaat wegging, zodat een verbinding die wegvalt en meteen terugkomt hem niet vergrendelt.</translation>
    </message>
    <message>
        <source>Valid for %d:%02d</source>
        <translation>Geldig voor %d:%02d</translation>
    </message>
    <message>
        <source>Making a code…</source>
        <translation>Code wordt gemaakt…</translation>
    </message>
    <message>
        <source>Pick %@ in the app and enter this PIN.</source>
        <translation>Kies %@ in de app en voer deze pincode in.</translation>
    </message>
    <message>
        <source>this Mac</source>
        <translation>deze Mac</translation>
    </message>
    <message>
        <source>Copy Code</source>
        <translation>Kopieer code</translation>
    </message>
    <message>
        <source>New Code</source>
        <translation>Nieuwe code</translation>
    </message>
    <message>
        <source>The code works once and changes every 5 minutes.</source>
        <translation>De code werkt één keer en verandert elke 5 minuten.</translation>
    </message>
    <message>
        <source>On the Same Wi-Fi</source>
        <translation>Op hetzelfde wifinetwerk</translation>
    </message>
    <message>
        <source>PIN</source>
        <translation>Pincode</translation>
    </message>
    <message>
        <source>No App on an Android Device Yet?</source>
        <translation>Nog geen app op een Android-apparaat?</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>Gekopieerd</translation>
    </message>
    <message>
        <source>Copy Link</source>
        <translation>Kopieer link</translation>
    </message>
    <message>
        <source>Open this in its browser</source>
        <translation>Open dit in de browser ervan</translation>
    </message>
    <message>
        <source>No App on the Device Yet?</source>
        <translation>Nog geen app op het apparaat?</translation>
    </message>
    <message>
        <source>Get Halvek</source>
        <translation>Download Halvek</translation>
    </message>
    <message>
        <source>The app is called Halvek in the App Store (iPhone and iPad) and on Google Play (Android).</source>
        <translation>De app heet Halvek in de App Store (iPhone en iPad) en op Google Play (Android).</translation>
    </message>
    <message>
        <source>left of the Mac</source>
        <translation>links van de Mac</translation>
    </message>
    <message>
        <source>above the Mac</source>
        <translation>boven de Mac</translation>
    </message>
    <message>
        <source>below the Mac</source>
        <translation>onder de Mac</translation>
    </message>
    <message>
        <source>right of the Mac</source>
        <translation>rechts van de Mac</translation>
    </message>
    <message>
        <source>Internet, through a relay</source>
        <translation>Internet, via een relay</translation>
    </message>
    <message>
        <source>Internet</source>
        <translation>Internet</translation>
    </message>
    <message>
        <source>This Wi-Fi</source>
        <translation>Dit wifinetwerk</translation>
    </message>
    <message>
        <source>Since %@</source>
        <translation>Sinds %@</translation>
    </message>
    <message>
        <source>In the background</source>
        <translation>Op de achtergrond</translation>
    </message>
    <message>
        <source>In use</source>
        <translation>In gebruik</translation>
    </message>
    <message>
        <source>Extra screen, %@</source>
        <translation>Extra scherm, %@</translation>
    </message>
    <message>
        <source>Shows and controls the Mac's screen</source>
        <translation>Toont en bedient het scherm van de Mac</translation>
    </message>
    <message>
        <source>Trackpad and keyboard</source>
        <translation>Trackpad en toetsenbord</translation>
    </message>
    <message>
        <source>Linked %@</source>
        <translation>Gekoppeld %@</translation>
    </message>
    <message>
        <source>connected now</source>
        <translation>nu verbonden</translation>
    </message>
    <message>
        <source>last seen %@</source>
        <translation>laatst gezien %@</translation>
    </message>
    <message>
        <source>Linked Devices</source>
        <translation>Gekoppelde apparaten</translation>
    </message>
    <message>
        <source>Link Another</source>
        <translation>Nog een koppelen</translation>
    </message>
    <message>
        <source>With the QR code or a link code</source>
        <translation>Met de QR-code of een koppelcode</translation>
    </message>
    <message>
        <source>Works on any network.</source>
        <translation>Werkt op elk netwerk.</translation>
    </message>
    <message>
        <source>PIN for this Wi-Fi</source>
        <translation>Pincode voor dit wifinetwerk</translation>
    </message>
    <message>
        <source>New PIN</source>
        <translation>Nieuwe pincode</translation>
    </message>
    <message>
        <source>Switched off</source>
        <translation>Uitgeschakeld</translation>
    </message>
    <message>
        <source>For a device on the same network. Devices that are linked keep working after a new PIN.</source>
        <translation>Voor een apparaat op hetzelfde netwerk. Gekoppelde apparaten blijven werken na een nieuwe pincode.</translation>
    </message>
    <message>
        <source>New devices link only with the QR code or link code (see Access).</source>
        <translation>Nieuwe apparaten koppelen alleen met de QR-code of koppelcode (zie Toegang).</translation>
    </message>
    <message>
        <source>No device is linked yet.</source>
        <translation>Nog geen apparaat gekoppeld.</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Wijzig naam</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Verwijder</translation>
    </message>
    <message>
        <source>Rename Device</source>
        <translation>Apparaat hernoemen</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Naam</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuleer</translation>
    </message>
    <message>
        <source>Remove %@?</source>
        <translation>%@ verwijderen?</translation>
    </message>
    <message>
        <source>this device</source>
        <translation>dit apparaat</translation>
    </message>
    <message>
        <source>It can no longer connect to this Mac until it is linked again. If it is connected now, that connection ends.</source>
        <translation>Het kan geen verbinding meer maken met deze Mac tot het opnieuw is gekoppeld. Is het nu verbonden, dan eindigt die verbinding.</translation>
    </message>
    <message>
        <source>Version %@ is out. Download it, then drag Halvek to Applications to replace this one.</source>
        <translation>Versie %@ is uit. Download hem en sleep Halvek naar Apps om deze versie te vervangen.</translation>
    </message>
    <message>
        <source>Halvek looks for a newer version twice a day and tells you when there is one.</source>
        <translation>Halvek zoekt twee keer per dag naar een nieuwere versie en laat het weten als die er is.</translation>
    </message>
    <message>
        <source>This Mac</source>
        <translation>Deze Mac</translation>
    </message>
    <message>
        <source>Start at login</source>
        <translation>Starten bij inloggen</translation>
    </message>
    <message>
        <source>Show in the Dock</source>
        <translation>Tonen in het Dock</translation>
    </message>
    <message>
        <source>Off: only the icon next to the clock.</source>
        <translation>Uit: alleen het symbool naast de klok.</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Taal</translation>
    </message>
    <message>
        <source>Automatic follows the language of this Mac. Halvek starts again to change it; connected devices come back by themselves.</source>
        <translation>Automatisch volgt de taal van deze Mac. Halvek start opnieuw om te wisselen; verbonden apparaten komen vanzelf terug.</translation>
    </message>
    <message>
        <source>Name shown on your devices</source>
        <translation>Naam op je apparaten</translation>
    </message>
    <message>
        <source>Empty: the Mac's own name.</source>
        <translation>Leeg: de eigen naam van de Mac.</translation>
    </message>
    <message>
        <source>Halvek for Mac</source>
        <translation>Halvek voor Mac</translation>
    </message>
    <message>
        <source>Android App</source>
        <translation>Android-app</translation>
    </message>
    <message>
        <source>Addresses</source>
        <translation>Adressen</translation>
    </message>
    <message>
        <source>For typing into the app by hand, when it does not find the Mac by itself.</source>
        <translation>Om met de hand in de app te typen, als die de Mac niet zelf vindt.</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Server</translation>
    </message>
    <message>
        <source>Log</source>
        <translation>Logboek</translation>
    </message>
    <message>
        <source>Download %@</source>
        <translation>Download %@</translation>
    </message>
    <message>
        <source>Version %@</source>
        <translation>Versie %@</translation>
    </message>
    <message>
        <source>Android app, build %@</source>
        <translation>Android-app, build %@</translation>
    </message>
    <message>
        <source>Open this in the device's browser to install it: %@</source>
        <translation>Open dit in de browser van het apparaat om hem te installeren: %@</translation>
    </message>
    <message>
        <source>This Mac is not on a network.</source>
        <translation>Deze Mac zit niet op een netwerk.</translation>
    </message>
    <message>
        <source>Needs Attention</source>
        <translation>Vraagt aandacht</translation>
    </message>
    <message>
        <source>Halvek Is Running</source>
        <translation>Halvek draait</translation>
    </message>
    <message>
        <source>Reachable on this Wi-Fi</source>
        <translation>Bereikbaar op dit wifinetwerk</translation>
    </message>
    <message>
        <source>Reachable on this Wi-Fi only</source>
        <translation>Alleen bereikbaar op dit wifinetwerk</translation>
    </message>
    <message>
        <source>Reachable on this Wi-Fi and over the internet</source>
        <translation>Bereikbaar op dit wifinetwerk en via het internet</translation>
    </message>
    <message>
        <source>Reachable on this Wi-Fi. The service that connects devices over the internet is not answering right now.</source>
        <translation>Bereikbaar op dit wifinetwerk. De dienst die apparaten via het internet verbindt, antwoordt nu niet.</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Verbreek</translation>
    </message>
    <message>
        <source>Connected Now</source>
        <translation>Nu verbonden</translation>
    </message>
    <message>
        <source>In order</source>
        <translation>In orde</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Toon</translation>
    </message>
    <message>
        <source>Mouse, keyboard and screen are allowed</source>
        <translation>Muis, toetsenbord en scherm zijn toegestaan</translation>
    </message>
    <message>
        <source>macOS is still blocking something</source>
        <translation>macOS blokkeert nog iets</translation>
    </message>
    <message>
        <source>Open Halvek on a phone or tablet that is linked, or connect a new one.</source>
        <translation>Open Halvek op een gekoppelde telefoon of tablet, of verbind een nieuwe.</translation>
    </message>
    <message>
        <source>What macOS Must Allow</source>
        <translation>Wat macOS moet toestaan</translation>
    </message>
    <message>
        <source>Switch on "Halvek" on that page of System Settings. If it is on there but still shows as missing here, switch it off and on again, then choose Restart Server under General.</source>
        <translation>Zet "Halvek" aan op die pagina van Systeeminstellingen. Staat het daar aan maar ontbreekt het hier nog, zet het dan uit en weer aan en kies daarna Herstart server onder Algemeen.</translation>
    </message>
    <message>
        <source>Allowed</source>
        <translation>Toegestaan</translation>
    </message>
    <message>
        <source>Not allowed</source>
        <translation>Niet toegestaan</translation>
    </message>
    <message>
        <source>Open System Settings</source>
        <translation>Open Systeeminstellingen</translation>
    </message>
    <message>
        <source>The device stands %@</source>
        <translation>Het apparaat staat %@</translation>
    </message>
    <message>
        <source>Mac</source>
        <translation>Mac</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Apparaat</translation>
    </message>
    <message>
        <source>Extra Screen</source>
        <translation>Extra scherm</translation>
    </message>
    <message>
        <source>Sleep</source>
        <translation>Sluimer</translation>
    </message>
    <message>
        <source>Keep the Mac awake while a device is in use</source>
        <translation>Houd de Mac wakker terwijl een apparaat in gebruik is</translation>
    </message>
    <message>
        <source>And its display on while a device shows the screen.</source>
        <translation>En het beeldscherm aan terwijl een apparaat het scherm toont.</translation>
    </message>
    <message>
        <source>Stay reachable</source>
        <translation>Bereikbaar blijven</translation>
    </message>
    <message>
        <source>On power, the Mac does not go to sleep, so it can be reached from away at any time. A MacBook with its lid closed still sleeps unless a display is attached.</source>
        <translation>Op netstroom gaat de Mac niet slapen, zodat hij altijd van buitenaf bereikbaar is. Een MacBook met gesloten deksel slaapt toch, tenzij er een beeldscherm is aangesloten.</translation>
    </message>
    <message>
        <source>Wake the display when a device connects</source>
        <translation>Wek het beeldscherm als een apparaat verbinding maakt</translation>
    </message>
    <message>
        <source>No device is in use as an extra screen right now. On the device, open the Second Screen tab. After that you choose here where it stands.</source>
        <translation>Er is nu geen apparaat in gebruik als extra scherm. Open op het apparaat het tabblad Tweede scherm. Daarna kies je hier waar het staat.</translation>
    </message>
    <message>
        <source>%@ stands</source>
        <translation>%@ staat</translation>
    </message>
    <message>
        <source>The pointer leaves the Mac's screen on that side to reach the device. The device remembers it.</source>
        <translation>De aanwijzer verlaat het scherm van de Mac aan die kant om het apparaat te bereiken. Het apparaat onthoudt het.</translation>
    </message>
    <message>
        <source>That did not work</source>
        <translation>Dat is niet gelukt</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Set Up Halvek</source>
        <translation>Halvek instellen</translation>
    </message>
    <message>
        <source>macOS asks for your permission twice before a phone or tablet can use this Mac. Each takes a few seconds, and you only do it once.</source>
        <translation>macOS vraagt twee keer om je toestemming voordat een telefoon of tablet deze Mac kan gebruiken. Het duurt telkens een paar seconden en je doet het maar één keer.</translation>
    </message>
    <message>
        <source>Set Up Later</source>
        <translation>Later instellen</translation>
    </message>
    <message>
        <source>Until both are allowed, a device shows no picture or cannot click and type. You find them again under Permissions.</source>
        <translation>Zolang niet beide zijn toegestaan, toont een apparaat geen beeld of kan het niet klikken en typen. Je vindt ze terug onder Rechten.</translation>
    </message>
    <message>
        <source>Lets your device move the pointer and type on this Mac.</source>
        <translation>Hiermee kan je apparaat de aanwijzer bewegen en typen op deze Mac.</translation>
    </message>
    <message>
        <source>Lets your device show this Mac's screen and play its sound.</source>
        <translation>Hiermee kan je apparaat het scherm van deze Mac tonen en het geluid ervan afspelen.</translation>
    </message>
    <message>
        <source>Switched on in System Settings? macOS only tells an app after it was opened again.</source>
        <translation>Aangezet in Systeeminstellingen? macOS vertelt het een app pas nadat die opnieuw is geopend.</translation>
    </message>
    <message>
        <source>Lets your device show this Mac's screen and play its sound. macOS may offer "Quit &amp; Reopen" afterwards: choose that.</source>
        <translation>Hiermee kan je apparaat het scherm van deze Mac tonen en het geluid ervan afspelen. macOS biedt daarna misschien "Stop en open opnieuw" aan: kies dat.</translation>
    </message>
    <message>
        <source>Reopen Halvek</source>
        <translation>Open Halvek opnieuw</translation>
    </message>
    <message>
        <source>Allow…</source>
        <translation>Sta toe…</translation>
    </message>
    <message>
        <source>This Mac is ready. Link your phone or tablet with the QR code or the PIN.</source>
        <translation>Deze Mac is klaar. Koppel je telefoon of tablet met de QR-code of de pincode.</translation>
    </message>
    <message>
        <source>When both are allowed: link your phone or tablet with the QR code or the PIN.</source>
        <translation>Als beide zijn toegestaan: koppel je telefoon of tablet met de QR-code of de pincode.</translation>
    </message>
    <message>
        <source>Both ways</source>
        <translation>Beide kanten op</translation>
    </message>
    <message>
        <source>Mac to device only</source>
        <translation>Alleen van Mac naar apparaat</translation>
    </message>
    <message>
        <source>Device to Mac only</source>
        <translation>Alleen van apparaat naar Mac</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Uit</translation>
    </message>
    <message>
        <source>Never</source>
        <translation>Nooit</translation>
    </message>
    <message>
        <source>After a connection over the internet</source>
        <translation>Na een verbinding via het internet</translation>
    </message>
    <message>
        <source>Always</source>
        <translation>Altijd</translation>
    </message>
    <message>
        <source>Left of the Mac</source>
        <translation>Links van de Mac</translation>
    </message>
    <message>
        <source>Right of the Mac</source>
        <translation>Rechts van de Mac</translation>
    </message>
    <message>
        <source>Above the Mac</source>
        <translation>Boven de Mac</translation>
    </message>
    <message>
        <source>Below the Mac</source>
        <translation>Onder de Mac</translation>
    </message>
    <message>
        <source>Accessibility</source>
        <translation>Toegankelijkheid</translation>
    </message>
    <message>
        <source>Screen &amp; System Audio Recording</source>
        <translation>Scherm- en systeemaudio-opname</translation>
    </message>
    <message>
        <source>Lets a device move the pointer and type.</source>
        <translation>Hiermee kan een apparaat de aanwijzer bewegen en typen.</translation>
    </message>
    <message>
        <source>Lets a device show the Mac's screen and play its sound.</source>
        <translation>Hiermee kan een apparaat het scherm van de Mac tonen en het geluid ervan afspelen.</translation>
    </message>
    <message>
        <source>macOS does not let Halvek show notifications. Allow it under System Settings → Notifications, then switch this on again.</source>
        <translation>macOS laat Halvek geen meldingen tonen. Sta het toe onder Systeeminstellingen → Meldingen en zet dit daarna opnieuw aan.</translation>
    </message>
    <message>
        <source>Open **Halvek** on your phone or tablet.</source>
        <translation>Open **Halvek** op je telefoon of tablet.</translation>
    </message>
    <message>
        <source>Tap **Scan QR Code** and point it at this code, or type the code in the field below it.</source>
        <translation>Tik op **Scan QR-code** en richt op deze code, of typ de code in het veld eronder.</translation>
    </message>
    <message>
        <source>Done. The device stays linked: on this Wi-Fi it connects directly, elsewhere over the internet.</source>
        <translation>Klaar. Het apparaat blijft gekoppeld: op dit wifinetwerk verbindt het direct, elders via het internet.</translation>
    </message>
    <message>
        <source>A notification on this computer.</source>
        <translation>Een melding op deze computer.</translation>
    </message>
    <message>
        <source>A phone or tablet needs two things of this computer: the pointer and keyboard, and a view of the screen. This desktop gives both to Halvek without asking you.</source>
        <translation>Een telefoon of tablet heeft twee dingen van deze computer nodig: de aanwijzer en het toetsenbord, en zicht op het scherm. Deze desktop geeft Halvek beide zonder het je te vragen.</translation>
    </message>
    <message>
        <source>Above this computer</source>
        <translation>Boven deze computer</translation>
    </message>
    <message>
        <source>Automatic follows the language of this computer. Halvek starts again to change it; connected devices come back by themselves.</source>
        <translation>Automatisch volgt de taal van deze computer. Halvek start opnieuw om die te wijzigen; verbonden apparaten komen vanzelf terug.</translation>
    </message>
    <message>
        <source>Below this computer</source>
        <translation>Onder deze computer</translation>
    </message>
    <message>
        <source>Click to download it, then install it in place of this version.</source>
        <translation>Klik om het te downloaden en installeer het dan in plaats van deze versie.</translation>
    </message>
    <message>
        <source>Computer</source>
        <translation>Computer</translation>
    </message>
    <message>
        <source>Computer to device only</source>
        <translation>Alleen van computer naar apparaat</translation>
    </message>
    <message>
        <source>Device to computer only</source>
        <translation>Alleen van apparaat naar computer</translation>
    </message>
    <message>
        <source>Empty: the computer's own name.</source>
        <translation>Leeg: de eigen naam van de computer.</translation>
    </message>
    <message>
        <source>For typing into the app by hand, when it does not find the computer by itself.</source>
        <translation>Om met de hand in de app te typen, als die de computer niet zelf vindt.</translation>
    </message>
    <message>
        <source>Halvek for Linux</source>
        <translation>Halvek voor Linux</translation>
    </message>
    <message>
        <source>Halvek opens in its browser and links at once. Or type this address into the browser and enter the code or the PIN:</source>
        <translation>Halvek opent in de browser en koppelt meteen. Of typ dit adres in de browser en voer de code of de pincode in:</translation>
    </message>
    <message>
        <source>In a Browser</source>
        <translation>In een browser</translation>
    </message>
    <message>
        <source>It can no longer connect to this computer until it is linked again. If it is connected now, that connection ends.</source>
        <translation>Het kan pas weer verbinden met deze computer als het opnieuw gekoppeld is. Is het nu verbonden, dan eindigt die verbinding.</translation>
    </message>
    <message>
        <source>Keep this computer awake while a device is in use</source>
        <translation>Deze computer wakker houden zolang een apparaat in gebruik is</translation>
    </message>
    <message>
        <source>Left of this computer</source>
        <translation>Links van deze computer</translation>
    </message>
    <message>
        <source>Lets a device show this computer's screen and play its sound.</source>
        <translation>Laat een apparaat het scherm van deze computer tonen en het geluid afspelen.</translation>
    </message>
    <message>
        <source>Lets your device move the pointer and type on this computer.</source>
        <translation>Laat je apparaat de aanwijzer bewegen en typen op deze computer.</translation>
    </message>
    <message>
        <source>Lets your device show this computer's screen and play its sound.</source>
        <translation>Laat je apparaat het scherm van deze computer tonen en het geluid afspelen.</translation>
    </message>
    <message>
        <source>Lock this computer</source>
        <translation>Deze computer vergrendelen</translation>
    </message>
    <message>
        <source>Mouse and keyboard are blocked: this desktop does not let Halvek control them. The log tells why; then choose Restart Server.</source>
        <translation>Muis en toetsenbord zijn geblokkeerd: deze desktop laat Halvek ze niet bedienen. Het logboek zegt waarom; kies daarna Server opnieuw starten.</translation>
    </message>
    <message>
        <source>Node.js was not found on this computer.</source>
        <translation>Node.js is niet gevonden op deze computer.</translation>
    </message>
    <message>
        <source>Not allowed on this desktop right now. The log tells why.</source>
        <translation>Op deze desktop nu niet toegestaan. Het logboek zegt waarom.</translation>
    </message>
    <message>
        <source>Off: no device gets this computer's sound, whatever its own setting.</source>
        <translation>Uit: geen apparaat krijgt het geluid van deze computer, wat het zelf ook instelt.</translation>
    </message>
    <message>
        <source>Off: only the icon in the panel.</source>
        <translation>Uit: alleen het pictogram in het paneel.</translation>
    </message>
    <message>
        <source>Off: only with the QR code or link code that this computer shows.</source>
        <translation>Uit: alleen met de QR-code of koppelcode die deze computer toont.</translation>
    </message>
    <message>
        <source>On this desktop every program may move the pointer, type and see the screen, so there is nothing to switch on. If one still shows as not allowed here, choose Restart Server under General.</source>
        <translation>Op deze desktop mag elk programma de aanwijzer bewegen, typen en het scherm zien, dus er valt niets aan te zetten. Staat er hier toch een als niet toegestaan, kies dan Server opnieuw starten onder Algemeen.</translation>
    </message>
    <message>
        <source>Play this computer's sound</source>
        <translation>Geluid van deze computer afspelen</translation>
    </message>
    <message>
        <source>Pointer and Keyboard</source>
        <translation>Aanwijzer en toetsenbord</translation>
    </message>
    <message>
        <source>QR code</source>
        <translation>QR-code</translation>
    </message>
    <message>
        <source>QR code for the browser</source>
        <translation>QR-code voor de browser</translation>
    </message>
    <message>
        <source>Reach this computer over the internet</source>
        <translation>Deze computer via het internet bereiken</translation>
    </message>
    <message>
        <source>Right of this computer</source>
        <translation>Rechts van deze computer</translation>
    </message>
    <message>
        <source>Scan this with the phone or tablet's camera</source>
        <translation>Scan dit met de camera van de telefoon of tablet</translation>
    </message>
    <message>
        <source>Screen and Sound</source>
        <translation>Scherm en geluid</translation>
    </message>
    <message>
        <source>Show in the Taskbar</source>
        <translation>Tonen in de taakbalk</translation>
    </message>
    <message>
        <source>Shows and controls this computer's screen</source>
        <translation>Toont en bedient het scherm van deze computer</translation>
    </message>
    <message>
        <source>Switched on in the desktop's settings? Some desktops only tell a program after it was opened again.</source>
        <translation>Aangezet in de instellingen van de desktop? Sommige desktops laten het een programma pas weten nadat het opnieuw is geopend.</translation>
    </message>
    <message>
        <source>The pointer leaves this computer's screen on that side to reach the device. The device remembers it.</source>
        <translation>De aanwijzer verlaat het scherm van deze computer aan die kant om bij het apparaat te komen. Het apparaat onthoudt dat.</translation>
    </message>
    <message>
        <source>This Computer</source>
        <translation>Deze computer</translation>
    </message>
    <message>
        <source>This computer does not go to sleep, so it can be reached from away at any time. A laptop still sleeps when its lid is closed.</source>
        <translation>Deze computer gaat niet in slaap, zodat hij altijd van elders bereikbaar is. Een laptop slaapt nog steeds als het deksel dicht is.</translation>
    </message>
    <message>
        <source>This computer is not on a network.</source>
        <translation>Deze computer zit op geen netwerk.</translation>
    </message>
    <message>
        <source>This computer is ready. Link your phone or tablet with the QR code or the PIN.</source>
        <translation>Deze computer is klaar. Koppel je telefoon of tablet met de QR-code of de pincode.</translation>
    </message>
    <message>
        <source>This desktop does not let Halvek show notifications. Allow them in the desktop's settings, then switch this on again.</source>
        <translation>Deze desktop laat Halvek geen meldingen tonen. Sta ze toe in de instellingen van de desktop en zet dit daarna weer aan.</translation>
    </message>
    <message>
        <source>This desktop is still blocking something</source>
        <translation>Deze desktop blokkeert nog iets</translation>
    </message>
    <message>
        <source>Version %@ is out. Download it and install it in place of this one.</source>
        <translation>Versie %@ is uit. Download die en installeer hem in plaats van deze.</translation>
    </message>
    <message>
        <source>What This Desktop Allows</source>
        <translation>Wat deze desktop toestaat</translation>
    </message>
    <message>
        <source>You can also add Halvek yourself to the programs that start at login, in the desktop's settings.</source>
        <translation>Je kunt Halvek ook zelf toevoegen aan de programma’s die bij het inloggen starten, in de instellingen van de desktop.</translation>
    </message>
    <message>
        <source>above this computer</source>
        <translation>boven deze computer</translation>
    </message>
    <message>
        <source>below this computer</source>
        <translation>onder deze computer</translation>
    </message>
    <message>
        <source>left of this computer</source>
        <translation>links van deze computer</translation>
    </message>
    <message>
        <source>right of this computer</source>
        <translation>rechts van deze computer</translation>
    </message>
    <message>
        <source>this computer</source>
        <translation>deze computer</translation>
    </message>
    <message>
        <source>A device needs a name.</source>
        <translation>Een apparaat heeft een naam nodig.</translation>
    </message>
    <message>
        <source>A name may have at most 63 characters.</source>
        <translation>Een naam mag hoogstens 63 tekens hebben.</translation>
    </message>
    <message>
        <source>A name must be one line of text.</source>
        <translation>Een naam moet één regel tekst zijn.</translation>
    </message>
    <message>
        <source>This device is no longer linked.</source>
        <translation>Dit apparaat is niet meer gekoppeld.</translation>
    </message>
    <message>
        <source>This device is no longer connected.</source>
        <translation>Dit apparaat is niet meer verbonden.</translation>
    </message>
    <message>
        <source>The PIN is fixed in the server's configuration.</source>
        <translation>De pincode ligt vast in de configuratie van de server.</translation>
    </message>
    <message>
        <source>Rendezvous address</source>
        <translation>Rendezvous-adres</translation>
    </message>
    <message>
        <source>The service that connects devices over the internet, such as https://rendezvous.example.org. Empty: none.</source>
        <translation>De dienst die apparaten via internet verbindt, zoals https://rendezvous.example.org. Leeg: geen.</translation>
    </message>
    <message>
        <source>Privacy</source>
        <translation>Privacy</translation>
    </message>
    <message>
        <source>Hide the Mac's screen while a device shows it</source>
        <translation>Scherm van de Mac verbergen zolang een apparaat het toont</translation>
    </message>
    <message>
        <source>Hide this computer's screen while a device shows it</source>
        <translation>Scherm van deze computer verbergen zolang een apparaat het toont</translation>
    </message>
    <message>
        <source>Its displays go black for people nearby; the device still shows the desktop. A device can also ask for it.</source>
        <translation>Zijn beeldschermen worden zwart voor mensen in de buurt; het apparaat toont het bureaublad nog steeds. Een apparaat kan er ook zelf om vragen.</translation>
    </message>
</context>
</TS>
