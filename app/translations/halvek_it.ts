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
        <source>Linking with the PIN is paused</source>
        <translation>Collegamento con il PIN sospeso</translation>
    </message>
    <message>
        <source>Wrong PINs were tried on this computer. Linking with a link code or the QR code still works. Renew the PIN to link with the PIN again.</source>
        <translation>Su questo computer sono stati provati PIN sbagliati. Il collegamento con un codice di collegamento o il codice QR funziona ancora. Rinnova il PIN per collegare di nuovo con il PIN.</translation>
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
        <source>Port %@ is in use by another program, so devices cannot reach Halvek. Quit that program, or start Halvek with another port, for example: PORT=%@ halvek</source>
        <translation>La porta %@ è usata da un altro programma, quindi i dispositivi non raggiungono Halvek. Chiudi quel programma, o avvia Halvek con un&apos;altra porta, per esempio: PORT=%@ halvek</translation>
    </message>
    <message>
        <source>Port %@ is in use by another program, so devices cannot reach Halvek. Quit that program, or start Halvek with another port, for example: PORT=%@ ./scripts/run</source>
        <translation>La porta %@ è usata da un altro programma, quindi i dispositivi non raggiungono Halvek. Chiudi quel programma, o avvia Halvek con un&apos;altra porta, per esempio: PORT=%@ ./scripts/run</translation>
    </message>
    <message>
        <source>Open the camera on your phone or tablet.</source>
        <translation>Apri la fotocamera sul tuo telefono o tablet.</translation>
    </message>
    <message>
        <source>Point it at the code under **In a Browser** and open the link it shows: Halvek opens in the browser and links. Or type the address shown there into the browser, then the code.</source>
        <translation>Inquadra il codice sotto **In un browser** e apri il link che mostra: Halvek si apre nel browser e si collega. Oppure digita nel browser l&apos;indirizzo mostrato lì, poi il codice.</translation>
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
    <message>
        <source>Who May Connect</source>
        <translation>Chi può connettersi</translation>
    </message>
    <message>
        <source>Reach this Mac over the internet</source>
        <translation>Raggiungi questo Mac via internet</translation>
    </message>
    <message>
        <source>Off: devices connect only on the same Wi-Fi. Changing this restarts the server; connected devices come back by themselves.</source>
        <translation>Disattivato: i dispositivi si connettono solo sulla stessa rete Wi-Fi. Modificarlo riavvia il server; i dispositivi connessi tornano da soli.</translation>
    </message>
    <message>
        <source>New devices may link with the PIN</source>
        <translation>I nuovi dispositivi possono associarsi con il PIN</translation>
    </message>
    <message>
        <source>Off: only with the QR code or link code that this Mac shows.</source>
        <translation>Disattivato: solo con il codice QR o il codice di associazione che mostra questo Mac.</translation>
    </message>
    <message>
        <source>Tell me when a device connects</source>
        <translation>Avvisami quando si connette un dispositivo</translation>
    </message>
    <message>
        <source>A notification on this Mac.</source>
        <translation>Una notifica su questo Mac.</translation>
    </message>
    <message>
        <source>What a Device May Do</source>
        <translation>Cosa può fare un dispositivo</translation>
    </message>
    <message>
        <source>Share copied text</source>
        <translation>Condividi il testo copiato</translation>
    </message>
    <message>
        <source>What is copied on one can be pasted on the other.</source>
        <translation>Ciò che si copia su uno si può incollare sull’altro.</translation>
    </message>
    <message>
        <source>Play the Mac's sound</source>
        <translation>Riproduci l’audio del Mac</translation>
    </message>
    <message>
        <source>Off: no device gets the Mac's sound, whatever its own setting.</source>
        <translation>Disattivato: nessun dispositivo riceve l’audio del Mac, qualunque sia la sua impostazione.</translation>
    </message>
    <message>
        <source>When the Last Device Leaves</source>
        <translation>Quando l’ultimo dispositivo se ne va</translation>
    </message>
    <message>
        <source>Lock the Mac</source>
        <translation>Blocca il Mac</translation>
    </message>
    <message>
        <source>20 seconds after the device left, so a connection that drops and comes straight back does not lock it.</source>
        <translation>20 secondi dopo che il dispositivo se n’è andato, così una connessione che cade e torna subito non lo blocca.</translation>
    </message>
    <message>
        <source>Valid for %d:%02d</source>
        <translation>Valido per %d:%02d</translation>
    </message>
    <message>
        <source>Making a code…</source>
        <translation>Creazione del codice…</translation>
    </message>
    <message>
        <source>Pick %@ in the app and enter this PIN.</source>
        <translation>Scegli %@ nell’app e inserisci questo PIN.</translation>
    </message>
    <message>
        <source>this Mac</source>
        <translation>questo Mac</translation>
    </message>
    <message>
        <source>Copy Code</source>
        <translation>Copia codice</translation>
    </message>
    <message>
        <source>New Code</source>
        <translation>Nuovo codice</translation>
    </message>
    <message>
        <source>The code works once and changes every 5 minutes.</source>
        <translation>Il codice vale una volta e cambia ogni 5 minuti.</translation>
    </message>
    <message>
        <source>On the Same Wi-Fi</source>
        <translation>Sulla stessa rete Wi-Fi</translation>
    </message>
    <message>
        <source>PIN</source>
        <translation>PIN</translation>
    </message>
    <message>
        <source>No App on an Android Device Yet?</source>
        <translation>Ancora nessuna app su un dispositivo Android?</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>Copiato</translation>
    </message>
    <message>
        <source>Copy Link</source>
        <translation>Copia link</translation>
    </message>
    <message>
        <source>Open this in its browser</source>
        <translation>Apri questo nel suo browser</translation>
    </message>
    <message>
        <source>No App on the Device Yet?</source>
        <translation>Ancora nessuna app sul dispositivo?</translation>
    </message>
    <message>
        <source>Get Halvek</source>
        <translation>Scarica Halvek</translation>
    </message>
    <message>
        <source>The app is called Halvek in the App Store (iPhone and iPad) and on Google Play (Android).</source>
        <translation>L’app si chiama Halvek nell’App Store (iPhone e iPad) e su Google Play (Android).</translation>
    </message>
    <message>
        <source>left of the Mac</source>
        <translation>a sinistra del Mac</translation>
    </message>
    <message>
        <source>above the Mac</source>
        <translation>sopra il Mac</translation>
    </message>
    <message>
        <source>below the Mac</source>
        <translation>sotto il Mac</translation>
    </message>
    <message>
        <source>right of the Mac</source>
        <translation>a destra del Mac</translation>
    </message>
    <message>
        <source>Internet, through a relay</source>
        <translation>Internet, tramite un relay</translation>
    </message>
    <message>
        <source>Internet</source>
        <translation>Internet</translation>
    </message>
    <message>
        <source>This Wi-Fi</source>
        <translation>Questa rete Wi-Fi</translation>
    </message>
    <message>
        <source>Since %@</source>
        <translation>Dalle %@</translation>
    </message>
    <message>
        <source>In the background</source>
        <translation>In background</translation>
    </message>
    <message>
        <source>In use</source>
        <translation>In uso</translation>
    </message>
    <message>
        <source>Extra screen, %@</source>
        <translation>Schermo aggiuntivo, %@</translation>
    </message>
    <message>
        <source>Shows and controls the Mac's screen</source>
        <translation>Mostra e controlla lo schermo del Mac</translation>
    </message>
    <message>
        <source>Trackpad and keyboard</source>
        <translation>Trackpad e tastiera</translation>
    </message>
    <message>
        <source>Linked %@</source>
        <translation>Associato il %@</translation>
    </message>
    <message>
        <source>connected now</source>
        <translation>connesso ora</translation>
    </message>
    <message>
        <source>last seen %@</source>
        <translation>visto l’ultima volta %@</translation>
    </message>
    <message>
        <source>Linked Devices</source>
        <translation>Dispositivi associati</translation>
    </message>
    <message>
        <source>Link Another</source>
        <translation>Associane un altro</translation>
    </message>
    <message>
        <source>With the QR code or a link code</source>
        <translation>Con il codice QR o un codice di associazione</translation>
    </message>
    <message>
        <source>Works on any network.</source>
        <translation>Funziona su qualsiasi rete.</translation>
    </message>
    <message>
        <source>PIN for this Wi-Fi</source>
        <translation>PIN per questa rete Wi-Fi</translation>
    </message>
    <message>
        <source>New PIN</source>
        <translation>Nuovo PIN</translation>
    </message>
    <message>
        <source>Switched off</source>
        <translation>Disattivato</translation>
    </message>
    <message>
        <source>For a device on the same network. Devices that are linked keep working after a new PIN.</source>
        <translation>Per un dispositivo sulla stessa rete. I dispositivi associati continuano a funzionare dopo un nuovo PIN.</translation>
    </message>
    <message>
        <source>New devices link only with the QR code or link code (see Access).</source>
        <translation>I nuovi dispositivi si associano solo con il codice QR o il codice di associazione (vedi Accesso).</translation>
    </message>
    <message>
        <source>No device is linked yet.</source>
        <translation>Nessun dispositivo ancora associato.</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Rinomina</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Rimuovi</translation>
    </message>
    <message>
        <source>Rename Device</source>
        <translation>Rinomina dispositivo</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nome</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Remove %@?</source>
        <translation>Rimuovere %@?</translation>
    </message>
    <message>
        <source>this device</source>
        <translation>questo dispositivo</translation>
    </message>
    <message>
        <source>It can no longer connect to this Mac until it is linked again. If it is connected now, that connection ends.</source>
        <translation>Non potrà più connettersi a questo Mac finché non sarà associato di nuovo. Se è connesso ora, quella connessione termina.</translation>
    </message>
    <message>
        <source>Version %@ is out. Download it, then drag Halvek to Applications to replace this one.</source>
        <translation>È uscita la versione %@. Scaricala, poi trascina Halvek in Applicazioni per sostituire questa.</translation>
    </message>
    <message>
        <source>Halvek looks for a newer version twice a day and tells you when there is one.</source>
        <translation>Halvek cerca una versione più recente due volte al giorno e ti avvisa quando ce n’è una.</translation>
    </message>
    <message>
        <source>This Mac</source>
        <translation>Questo Mac</translation>
    </message>
    <message>
        <source>Start at login</source>
        <translation>Apri al login</translation>
    </message>
    <message>
        <source>Show in the Dock</source>
        <translation>Mostra nel Dock</translation>
    </message>
    <message>
        <source>Off: only the icon next to the clock.</source>
        <translation>Disattivato: solo l’icona accanto all’orologio.</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Lingua</translation>
    </message>
    <message>
        <source>Automatic follows the language of this Mac. Halvek starts again to change it; connected devices come back by themselves.</source>
        <translation>Automatica segue la lingua di questo Mac. Halvek si riavvia per cambiarla; i dispositivi connessi tornano da soli.</translation>
    </message>
    <message>
        <source>Name shown on your devices</source>
        <translation>Nome mostrato sui tuoi dispositivi</translation>
    </message>
    <message>
        <source>Empty: the Mac's own name.</source>
        <translation>Vuoto: il nome proprio del Mac.</translation>
    </message>
    <message>
        <source>Halvek for Mac</source>
        <translation>Halvek per Mac</translation>
    </message>
    <message>
        <source>Android App</source>
        <translation>App Android</translation>
    </message>
    <message>
        <source>Addresses</source>
        <translation>Indirizzi</translation>
    </message>
    <message>
        <source>For typing into the app by hand, when it does not find the Mac by itself.</source>
        <translation>Da digitare a mano nell’app quando non trova il Mac da sola.</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aiuto</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Server</translation>
    </message>
    <message>
        <source>Log</source>
        <translation>Registro</translation>
    </message>
    <message>
        <source>Download %@</source>
        <translation>Scarica %@</translation>
    </message>
    <message>
        <source>Version %@</source>
        <translation>Versione %@</translation>
    </message>
    <message>
        <source>Android app, build %@</source>
        <translation>App Android, build %@</translation>
    </message>
    <message>
        <source>Open this in the device's browser to install it: %@</source>
        <translation>Apri questo nel browser del dispositivo per installarla: %@</translation>
    </message>
    <message>
        <source>This Mac is not on a network.</source>
        <translation>Questo Mac non è in nessuna rete.</translation>
    </message>
    <message>
        <source>Needs Attention</source>
        <translation>Richiede attenzione</translation>
    </message>
    <message>
        <source>Halvek Is Running</source>
        <translation>Halvek è in esecuzione</translation>
    </message>
    <message>
        <source>Reachable on this Wi-Fi</source>
        <translation>Raggiungibile su questa rete Wi-Fi</translation>
    </message>
    <message>
        <source>Reachable on this Wi-Fi only</source>
        <translation>Raggiungibile solo su questa rete Wi-Fi</translation>
    </message>
    <message>
        <source>Reachable on this Wi-Fi and over the internet</source>
        <translation>Raggiungibile su questa rete Wi-Fi e via internet</translation>
    </message>
    <message>
        <source>Reachable on this Wi-Fi. The service that connects devices over the internet is not answering right now.</source>
        <translation>Raggiungibile su questa rete Wi-Fi. Il servizio che connette i dispositivi via internet non risponde in questo momento.</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Disconnetti</translation>
    </message>
    <message>
        <source>Connected Now</source>
        <translation>Connessi ora</translation>
    </message>
    <message>
        <source>In order</source>
        <translation>In ordine</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Mostra</translation>
    </message>
    <message>
        <source>Mouse, keyboard and screen are allowed</source>
        <translation>Mouse, tastiera e schermo sono consentiti</translation>
    </message>
    <message>
        <source>macOS is still blocking something</source>
        <translation>macOS blocca ancora qualcosa</translation>
    </message>
    <message>
        <source>Open Halvek on a phone or tablet that is linked, or connect a new one.</source>
        <translation>Apri Halvek su un telefono o tablet associato, oppure connettine uno nuovo.</translation>
    </message>
    <message>
        <source>What macOS Must Allow</source>
        <translation>Cosa deve consentire macOS</translation>
    </message>
    <message>
        <source>Switch on "Halvek" on that page of System Settings. If it is on there but still shows as missing here, switch it off and on again, then choose Restart Server under General.</source>
        <translation>Attiva «Halvek» in quella pagina di Impostazioni di Sistema. Se lì è attivo ma qui risulta ancora mancante, disattivalo e riattivalo, poi scegli Riavvia server in Generali.</translation>
    </message>
    <message>
        <source>Allowed</source>
        <translation>Consentito</translation>
    </message>
    <message>
        <source>Not allowed</source>
        <translation>Non consentito</translation>
    </message>
    <message>
        <source>Open System Settings</source>
        <translation>Apri Impostazioni di Sistema</translation>
    </message>
    <message>
        <source>The device stands %@</source>
        <translation>Il dispositivo sta %@</translation>
    </message>
    <message>
        <source>Mac</source>
        <translation>Mac</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Dispositivo</translation>
    </message>
    <message>
        <source>Extra Screen</source>
        <translation>Schermo aggiuntivo</translation>
    </message>
    <message>
        <source>Sleep</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Keep the Mac awake while a device is in use</source>
        <translation>Tieni sveglio il Mac mentre si usa un dispositivo</translation>
    </message>
    <message>
        <source>And its display on while a device shows the screen.</source>
        <translation>E il suo schermo acceso mentre un dispositivo mostra lo schermo.</translation>
    </message>
    <message>
        <source>Stay reachable</source>
        <translation>Resta raggiungibile</translation>
    </message>
    <message>
        <source>On power, the Mac does not go to sleep, so it can be reached from away at any time. A MacBook with its lid closed still sleeps unless a display is attached.</source>
        <translation>Con l’alimentatore, il Mac non va in stop e resta raggiungibile da fuori in qualsiasi momento. Un MacBook con il coperchio chiuso va comunque in stop, a meno che non sia collegato uno schermo.</translation>
    </message>
    <message>
        <source>Wake the display when a device connects</source>
        <translation>Riattiva lo schermo quando si connette un dispositivo</translation>
    </message>
    <message>
        <source>No device is in use as an extra screen right now. On the device, open the Second Screen tab. After that you choose here where it stands.</source>
        <translation>Nessun dispositivo è usato come schermo aggiuntivo in questo momento. Sul dispositivo, apri la scheda Secondo schermo. Dopo scegli qui dove si trova.</translation>
    </message>
    <message>
        <source>%@ stands</source>
        <translation>%@ sta</translation>
    </message>
    <message>
        <source>The pointer leaves the Mac's screen on that side to reach the device. The device remembers it.</source>
        <translation>Il puntatore lascia lo schermo del Mac da quel lato per raggiungere il dispositivo. Il dispositivo lo ricorda.</translation>
    </message>
    <message>
        <source>That did not work</source>
        <translation>Non ha funzionato</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Set Up Halvek</source>
        <translation>Configura Halvek</translation>
    </message>
    <message>
        <source>macOS asks for your permission twice before a phone or tablet can use this Mac. Each takes a few seconds, and you only do it once.</source>
        <translation>macOS chiede due volte il tuo permesso prima che un telefono o un tablet possa usare questo Mac. Ogni volta servono pochi secondi e lo fai una volta sola.</translation>
    </message>
    <message>
        <source>Set Up Later</source>
        <translation>Configura più tardi</translation>
    </message>
    <message>
        <source>Until both are allowed, a device shows no picture or cannot click and type. You find them again under Permissions.</source>
        <translation>Finché non sono consentiti entrambi, un dispositivo non mostra l’immagine o non può fare clic e digitare. Li ritrovi in Permessi.</translation>
    </message>
    <message>
        <source>Lets your device move the pointer and type on this Mac.</source>
        <translation>Permette al tuo dispositivo di muovere il puntatore e digitare su questo Mac.</translation>
    </message>
    <message>
        <source>Lets your device show this Mac's screen and play its sound.</source>
        <translation>Permette al tuo dispositivo di mostrare lo schermo di questo Mac e riprodurne l’audio.</translation>
    </message>
    <message>
        <source>Switched on in System Settings? macOS only tells an app after it was opened again.</source>
        <translation>Attivato in Impostazioni di Sistema? macOS lo comunica a un’app solo dopo che è stata riaperta.</translation>
    </message>
    <message>
        <source>Lets your device show this Mac's screen and play its sound. macOS may offer "Quit &amp; Reopen" afterwards: choose that.</source>
        <translation>Permette al tuo dispositivo di mostrare lo schermo di questo Mac e riprodurne l’audio. macOS potrebbe poi proporre «Esci e riapri»: sceglilo.</translation>
    </message>
    <message>
        <source>Reopen Halvek</source>
        <translation>Riapri Halvek</translation>
    </message>
    <message>
        <source>Allow…</source>
        <translation>Consenti…</translation>
    </message>
    <message>
        <source>This Mac is ready. Link your phone or tablet with the QR code or the PIN.</source>
        <translation>Questo Mac è pronto. Associa il tuo telefono o tablet con il codice QR o il PIN.</translation>
    </message>
    <message>
        <source>When both are allowed: link your phone or tablet with the QR code or the PIN.</source>
        <translation>Quando sono consentiti entrambi: associa il tuo telefono o tablet con il codice QR o il PIN.</translation>
    </message>
    <message>
        <source>Both ways</source>
        <translation>In entrambe le direzioni</translation>
    </message>
    <message>
        <source>Mac to device only</source>
        <translation>Solo dal Mac al dispositivo</translation>
    </message>
    <message>
        <source>Device to Mac only</source>
        <translation>Solo dal dispositivo al Mac</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Disattivato</translation>
    </message>
    <message>
        <source>Never</source>
        <translation>Mai</translation>
    </message>
    <message>
        <source>After a connection over the internet</source>
        <translation>Dopo una connessione via internet</translation>
    </message>
    <message>
        <source>Always</source>
        <translation>Sempre</translation>
    </message>
    <message>
        <source>Left of the Mac</source>
        <translation>A sinistra del Mac</translation>
    </message>
    <message>
        <source>Right of the Mac</source>
        <translation>A destra del Mac</translation>
    </message>
    <message>
        <source>Above the Mac</source>
        <translation>Sopra il Mac</translation>
    </message>
    <message>
        <source>Below the Mac</source>
        <translation>Sotto il Mac</translation>
    </message>
    <message>
        <source>Accessibility</source>
        <translation>Accessibilità</translation>
    </message>
    <message>
        <source>Screen &amp; System Audio Recording</source>
        <translation>Registrazione schermo e audio di sistema</translation>
    </message>
    <message>
        <source>Lets a device move the pointer and type.</source>
        <translation>Permette a un dispositivo di muovere il puntatore e digitare.</translation>
    </message>
    <message>
        <source>Lets a device show the Mac's screen and play its sound.</source>
        <translation>Permette a un dispositivo di mostrare lo schermo del Mac e riprodurne l’audio.</translation>
    </message>
    <message>
        <source>macOS does not let Halvek show notifications. Allow it under System Settings → Notifications, then switch this on again.</source>
        <translation>macOS non consente a Halvek di mostrare notifiche. Consentile in Impostazioni di Sistema → Notifiche, poi riattiva questa opzione.</translation>
    </message>
    <message>
        <source>Open **Halvek** on your phone or tablet.</source>
        <translation>Apri **Halvek** sul tuo telefono o tablet.</translation>
    </message>
    <message>
        <source>Tap **Scan QR Code** and point it at this code, or type the code in the field below it.</source>
        <translation>Tocca **Scansiona codice QR** e inquadra questo codice, oppure digita il codice nel campo qui sotto.</translation>
    </message>
    <message>
        <source>Done. The device stays linked: on this Wi-Fi it connects directly, elsewhere over the internet.</source>
        <translation>Fatto. Il dispositivo resta associato: su questa rete Wi-Fi si connette direttamente, altrove via internet.</translation>
    </message>
    <message>
        <source>A notification on this computer.</source>
        <translation>Una notifica su questo computer.</translation>
    </message>
    <message>
        <source>A phone or tablet needs two things of this computer: the pointer and keyboard, and a view of the screen. This desktop gives both to Halvek without asking you.</source>
        <translation>Un telefono o un tablet ha bisogno di due cose da questo computer: il puntatore e la tastiera, e la vista dello schermo. Questo desktop le concede entrambe a Halvek senza chiedertelo.</translation>
    </message>
    <message>
        <source>Above this computer</source>
        <translation>Sopra questo computer</translation>
    </message>
    <message>
        <source>Automatic follows the language of this computer. Halvek starts again to change it; connected devices come back by themselves.</source>
        <translation>Automatico segue la lingua di questo computer. Halvek si riavvia per cambiarla; i dispositivi connessi tornano da soli.</translation>
    </message>
    <message>
        <source>Below this computer</source>
        <translation>Sotto questo computer</translation>
    </message>
    <message>
        <source>Click to download it, then install it in place of this version.</source>
        <translation>Fai clic per scaricarla, poi installala al posto di questa versione.</translation>
    </message>
    <message>
        <source>Computer</source>
        <translation>Computer</translation>
    </message>
    <message>
        <source>Computer to device only</source>
        <translation>Solo dal computer al dispositivo</translation>
    </message>
    <message>
        <source>Device to computer only</source>
        <translation>Solo dal dispositivo al computer</translation>
    </message>
    <message>
        <source>Empty: the computer's own name.</source>
        <translation>Vuoto: il nome proprio del computer.</translation>
    </message>
    <message>
        <source>For typing into the app by hand, when it does not find the computer by itself.</source>
        <translation>Da digitare a mano nell’app quando non trova il computer da sola.</translation>
    </message>
    <message>
        <source>Halvek for Linux</source>
        <translation>Halvek per Linux</translation>
    </message>
    <message>
        <source>Halvek opens in its browser and links at once. Or type this address into the browser and enter the code or the PIN:</source>
        <translation>Halvek si apre nel browser e si collega subito. Oppure digita questo indirizzo nel browser e inserisci il codice o il PIN:</translation>
    </message>
    <message>
        <source>In a Browser</source>
        <translation>In un browser</translation>
    </message>
    <message>
        <source>It can no longer connect to this computer until it is linked again. If it is connected now, that connection ends.</source>
        <translation>Non potrà più connettersi a questo computer finché non viene collegato di nuovo. Se è connesso ora, quella connessione termina.</translation>
    </message>
    <message>
        <source>Keep this computer awake while a device is in use</source>
        <translation>Tieni sveglio questo computer mentre un dispositivo è in uso</translation>
    </message>
    <message>
        <source>Left of this computer</source>
        <translation>A sinistra di questo computer</translation>
    </message>
    <message>
        <source>Lets a device show this computer's screen and play its sound.</source>
        <translation>Permette a un dispositivo di mostrare lo schermo di questo computer e riprodurne l’audio.</translation>
    </message>
    <message>
        <source>Lets your device move the pointer and type on this computer.</source>
        <translation>Permette al tuo dispositivo di muovere il puntatore e scrivere su questo computer.</translation>
    </message>
    <message>
        <source>Lets your device show this computer's screen and play its sound.</source>
        <translation>Permette al tuo dispositivo di mostrare lo schermo di questo computer e riprodurne l’audio.</translation>
    </message>
    <message>
        <source>Lock this computer</source>
        <translation>Blocca questo computer</translation>
    </message>
    <message>
        <source>Mouse and keyboard are blocked: this desktop does not let Halvek control them. The log tells why; then choose Restart Server.</source>
        <translation>Mouse e tastiera sono bloccati: questo desktop non permette a Halvek di controllarli. Il registro dice perché; poi scegli Riavvia server.</translation>
    </message>
    <message>
        <source>Node.js was not found on this computer.</source>
        <translation>Node.js non è stato trovato su questo computer.</translation>
    </message>
    <message>
        <source>Not allowed on this desktop right now. The log tells why.</source>
        <translation>Non consentito su questo desktop al momento. Il registro dice perché.</translation>
    </message>
    <message>
        <source>Off: no device gets this computer's sound, whatever its own setting.</source>
        <translation>Disattivato: nessun dispositivo riceve l’audio di questo computer, qualunque sia la sua impostazione.</translation>
    </message>
    <message>
        <source>Off: only the icon in the panel.</source>
        <translation>Disattivato: solo l’icona nel pannello.</translation>
    </message>
    <message>
        <source>Off: only with the QR code or link code that this computer shows.</source>
        <translation>Disattivato: solo con il codice QR o il codice di collegamento che mostra questo computer.</translation>
    </message>
    <message>
        <source>On this desktop every program may move the pointer, type and see the screen, so there is nothing to switch on. If one still shows as not allowed here, choose Restart Server under General.</source>
        <translation>Su questo desktop ogni programma può muovere il puntatore, scrivere e vedere lo schermo, quindi non c’è niente da attivare. Se uno risulta ancora non consentito qui, scegli Riavvia server in Generali.</translation>
    </message>
    <message>
        <source>Play this computer's sound</source>
        <translation>Riproduci l’audio di questo computer</translation>
    </message>
    <message>
        <source>Pointer and Keyboard</source>
        <translation>Puntatore e tastiera</translation>
    </message>
    <message>
        <source>QR code</source>
        <translation>Codice QR</translation>
    </message>
    <message>
        <source>QR code for the browser</source>
        <translation>Codice QR per il browser</translation>
    </message>
    <message>
        <source>Reach this computer over the internet</source>
        <translation>Raggiungi questo computer via internet</translation>
    </message>
    <message>
        <source>Right of this computer</source>
        <translation>A destra di questo computer</translation>
    </message>
    <message>
        <source>Scan this with the phone or tablet's camera</source>
        <translation>Inquadra questo con la fotocamera del telefono o del tablet</translation>
    </message>
    <message>
        <source>Screen and Sound</source>
        <translation>Schermo e audio</translation>
    </message>
    <message>
        <source>Show in the Taskbar</source>
        <translation>Mostra nella barra delle applicazioni</translation>
    </message>
    <message>
        <source>Shows and controls this computer's screen</source>
        <translation>Mostra e controlla lo schermo di questo computer</translation>
    </message>
    <message>
        <source>Switched on in the desktop's settings? Some desktops only tell a program after it was opened again.</source>
        <translation>Attivato nelle impostazioni del desktop? Alcuni desktop lo comunicano a un programma solo dopo che è stato riaperto.</translation>
    </message>
    <message>
        <source>The pointer leaves this computer's screen on that side to reach the device. The device remembers it.</source>
        <translation>Il puntatore lascia lo schermo di questo computer da quel lato per raggiungere il dispositivo. Il dispositivo lo ricorda.</translation>
    </message>
    <message>
        <source>This Computer</source>
        <translation>Questo computer</translation>
    </message>
    <message>
        <source>This computer does not go to sleep, so it can be reached from away at any time. A laptop still sleeps when its lid is closed.</source>
        <translation>Questo computer non va in stop, così è raggiungibile da fuori in ogni momento. Un portatile va comunque in stop quando si chiude il coperchio.</translation>
    </message>
    <message>
        <source>This computer is not on a network.</source>
        <translation>Questo computer non è in rete.</translation>
    </message>
    <message>
        <source>This computer is ready. Link your phone or tablet with the QR code or the PIN.</source>
        <translation>Questo computer è pronto. Collega il tuo telefono o tablet con il codice QR o il PIN.</translation>
    </message>
    <message>
        <source>This desktop does not let Halvek show notifications. Allow them in the desktop's settings, then switch this on again.</source>
        <translation>Questo desktop non permette a Halvek di mostrare notifiche. Consentile nelle impostazioni del desktop, poi riattiva questa opzione.</translation>
    </message>
    <message>
        <source>This desktop is still blocking something</source>
        <translation>Questo desktop blocca ancora qualcosa</translation>
    </message>
    <message>
        <source>Version %@ is out. Download it and install it in place of this one.</source>
        <translation>È uscita la versione %@. Scaricala e installala al posto di questa.</translation>
    </message>
    <message>
        <source>What This Desktop Allows</source>
        <translation>Cosa consente questo desktop</translation>
    </message>
    <message>
        <source>You can also add Halvek yourself to the programs that start at login, in the desktop's settings.</source>
        <translation>Puoi anche aggiungere tu stesso Halvek ai programmi che si avviano all’accesso, nelle impostazioni del desktop.</translation>
    </message>
    <message>
        <source>above this computer</source>
        <translation>sopra questo computer</translation>
    </message>
    <message>
        <source>below this computer</source>
        <translation>sotto questo computer</translation>
    </message>
    <message>
        <source>left of this computer</source>
        <translation>a sinistra di questo computer</translation>
    </message>
    <message>
        <source>right of this computer</source>
        <translation>a destra di questo computer</translation>
    </message>
    <message>
        <source>this computer</source>
        <translation>questo computer</translation>
    </message>
    <message>
        <source>A device needs a name.</source>
        <translation>Un dispositivo ha bisogno di un nome.</translation>
    </message>
    <message>
        <source>A name may have at most 63 characters.</source>
        <translation>Un nome può avere al massimo 63 caratteri.</translation>
    </message>
    <message>
        <source>A name must be one line of text.</source>
        <translation>Un nome deve essere una sola riga di testo.</translation>
    </message>
    <message>
        <source>This device is no longer linked.</source>
        <translation>Questo dispositivo non è più collegato.</translation>
    </message>
    <message>
        <source>This device is no longer connected.</source>
        <translation>Questo dispositivo non è più connesso.</translation>
    </message>
    <message>
        <source>The PIN is fixed in the server's configuration.</source>
        <translation>Il PIN è fissato nella configurazione del server.</translation>
    </message>
    <message>
        <source>Rendezvous address</source>
        <translation>Indirizzo del punto d’incontro</translation>
    </message>
    <message>
        <source>The service that connects devices over the internet, such as https://rendezvous.example.org. Empty: none.</source>
        <translation>Il servizio che collega i dispositivi via internet, come https://rendezvous.example.org. Vuoto: nessuno.</translation>
    </message>
    <message>
        <source>Privacy</source>
        <translation>Privacy</translation>
    </message>
    <message>
        <source>Hide the Mac's screen while a device shows it</source>
        <translation>Nascondi lo schermo del Mac mentre un dispositivo lo mostra</translation>
    </message>
    <message>
        <source>Hide this computer's screen while a device shows it</source>
        <translation>Nascondi lo schermo di questo computer mentre un dispositivo lo mostra</translation>
    </message>
    <message>
        <source>Its displays go black for people nearby; the device still shows the desktop. A device can also ask for it.</source>
        <translation>I suoi schermi diventano neri per chi è vicino; il dispositivo continua a mostrare la scrivania. Anche un dispositivo può chiederlo.</translation>
    </message>
</context>
</TS>
