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
</context>
</TS>
