<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it">
<context>
    <name>Halvek</name>
    <message>
        <source>Halvek</source>
        <translation>Halvek</translation>
    </message>
    <message>
        <source>Halvek is running</source>
        <translation>Halvek è in esecuzione</translation>
    </message>
    <message>
        <source>Halvek is starting…</source>
        <translation>Halvek si sta avviando…</translation>
    </message>
    <message>
        <source>Halvek needs attention</source>
        <translation>Halvek richiede attenzione</translation>
    </message>
    <message>
        <source>Connected: %@</source>
        <translation>Connesso: %@</translation>
    </message>
    <message>
        <source>No device connected</source>
        <translation>Nessun dispositivo connesso</translation>
    </message>
    <message>
        <source>Download Halvek %@…</source>
        <translation>Scarica Halvek %@…</translation>
    </message>
    <message>
        <source>Connect a Device…</source>
        <translation>Connetti un dispositivo…</translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation>Impostazioni…</translation>
    </message>
    <message>
        <source>Start Server</source>
        <translation>Avvia il server</translation>
    </message>
    <message>
        <source>Restart Server</source>
        <translation>Riavvia il server</translation>
    </message>
    <message>
        <source>Show Log</source>
        <translation>Mostra il registro</translation>
    </message>
    <message>
        <source>Quit Halvek</source>
        <translation>Esci da Halvek</translation>
    </message>
    <message>
        <source>About Halvek</source>
        <translation>Informazioni su Halvek</translation>
    </message>
    <message>
        <source>Hide Halvek</source>
        <translation>Nascondi Halvek</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Modifica</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Taglia</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copia</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Incolla</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Seleziona tutto</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>Finestra</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Riduci</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Chiudi</translation>
    </message>
    <message>
        <source>Device connected</source>
        <translation>Dispositivo connesso</translation>
    </message>
    <message>
        <source>%@, over the internet</source>
        <translation>%@, via internet</translation>
    </message>
    <message>
        <source>%@, on this Wi-Fi</source>
        <translation>%@, su questa rete Wi-Fi</translation>
    </message>
    <message>
        <source>Halvek %@ is available</source>
        <translation>Halvek %@ è disponibile</translation>
    </message>
    <message>
        <source>Click to download it. Then drag Halvek to Applications to replace this version.</source>
        <translation>Fai clic per scaricarla. Poi trascina Halvek in Applicazioni per sostituire questa versione.</translation>
    </message>
    <message>
        <source>Linked with %@</source>
        <translation>Collegato a %@</translation>
    </message>
    <message>
        <source>The server is not answering.</source>
        <translation>Il server non risponde.</translation>
    </message>
    <message>
        <source>No code right now.</source>
        <translation>Nessun codice al momento.</translation>
    </message>
    <message>
        <source>Could not start the server: %@</source>
        <translation>Impossibile avviare il server: %@</translation>
    </message>
    <message>
        <source>Could not change Start at Login</source>
        <translation>Impossibile modificare «Apri al login»</translation>
    </message>
    <message>
        <source>You can also add Halvek yourself under System Settings → General → Login Items.</source>
        <translation>Puoi anche aggiungere Halvek tu stesso in Impostazioni di Sistema → Generali → Elementi login.</translation>
    </message>
    <message>
        <source>This copy of Halvek is damaged. Download it again.</source>
        <translation>Questa copia di Halvek è danneggiata. Scaricala di nuovo.</translation>
    </message>
    <message>
        <source>This copy of Halvek is incomplete. Build it again with: npm run app</source>
        <translation>Questa copia di Halvek è incompleta. Ricompilala con: npm run app</translation>
    </message>
    <message>
        <source>The Halvek folder was moved or deleted. Build the app again with: npm run app</source>
        <translation>La cartella di Halvek è stata spostata o eliminata. Ricompila l’app con: npm run app</translation>
    </message>
    <message>
        <source>Node.js was not found on this Mac.</source>
        <translation>Node.js non è stato trovato su questo Mac.</translation>
    </message>
    <message>
        <source>Mouse and keyboard are blocked. Allow Halvek under System Settings → Privacy &amp; Security → Accessibility.</source>
        <translation>Mouse e tastiera sono bloccati. Consenti Halvek in Impostazioni di Sistema → Privacy e sicurezza → Accessibilità.</translation>
    </message>
    <message>
        <source>The server stopped unexpectedly. See the log for details.</source>
        <translation>Il server si è arrestato in modo imprevisto. Consulta il registro per i dettagli.</translation>
    </message>
    <message>
        <source>Another copy of Halvek, or another program, is using the network port Halvek needs. Quit that one, then choose Restart Server.</source>
        <translation>Un’altra copia di Halvek, o un altro programma, sta usando la porta di rete di cui Halvek ha bisogno. Chiudilo, poi scegli Riavvia il server.</translation>
    </message>
    <message>
        <source>Halvek is already running somewhere else (for example in a terminal). Stop that one first.</source>
        <translation>Halvek è già in esecuzione altrove (per esempio in un terminale). Prima fermalo.</translation>
    </message>
    <message>
        <source>Needs attention</source>
        <translation>Richiede attenzione</translation>
    </message>
    <message>
        <source>Running</source>
        <translation>In esecuzione</translation>
    </message>
    <message>
        <source>Starting…</source>
        <translation>Avvio in corso…</translation>
    </message>
    <message>
        <source>1 device connected</source>
        <translation>1 dispositivo connesso</translation>
    </message>
    <message>
        <source>%d devices connected</source>
        <translation>%d dispositivi connessi</translation>
    </message>
    <message>
        <source>%d:%02d</source>
        <translation>%d:%02d</translation>
    </message>
    <message>
        <source>Overview</source>
        <translation>Panoramica</translation>
    </message>
    <message>
        <source>Connect a Device</source>
        <translation>Connetti un dispositivo</translation>
    </message>
    <message>
        <source>Devices</source>
        <translation>Dispositivi</translation>
    </message>
    <message>
        <source>Access</source>
        <translation>Accesso</translation>
    </message>
    <message>
        <source>Screen and Sleep</source>
        <translation>Schermo e stop</translation>
    </message>
    <message>
        <source>Permissions</source>
        <translation>Autorizzazioni</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Generali</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatica</translation>
    </message>
</context>
</TS>
