<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>Halvek</name>
    <message>
        <source>Halvek</source>
        <translation>Halvek</translation>
    </message>
    <message>
        <source>Halvek is running</source>
        <translation>Halvek est en marche</translation>
    </message>
    <message>
        <source>Halvek is starting…</source>
        <translation>Halvek démarre…</translation>
    </message>
    <message>
        <source>Halvek needs attention</source>
        <translation>Halvek demande votre attention</translation>
    </message>
    <message>
        <source>Connected: %@</source>
        <translation>Connecté : %@</translation>
    </message>
    <message>
        <source>No device connected</source>
        <translation>Aucun appareil connecté</translation>
    </message>
    <message>
        <source>Download Halvek %@…</source>
        <translation>Télécharger Halvek %@…</translation>
    </message>
    <message>
        <source>Connect a Device…</source>
        <translation>Connecter un appareil…</translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation>Réglages…</translation>
    </message>
    <message>
        <source>Start Server</source>
        <translation>Démarrer le serveur</translation>
    </message>
    <message>
        <source>Restart Server</source>
        <translation>Redémarrer le serveur</translation>
    </message>
    <message>
        <source>Show Log</source>
        <translation>Afficher le journal</translation>
    </message>
    <message>
        <source>Quit Halvek</source>
        <translation>Quitter Halvek</translation>
    </message>
    <message>
        <source>About Halvek</source>
        <translation>À propos de Halvek</translation>
    </message>
    <message>
        <source>Hide Halvek</source>
        <translation>Masquer Halvek</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Édition</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Couper</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copier</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Coller</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Tout sélectionner</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>Fenêtre</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Réduire</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Linking with the PIN is paused</source>
        <translation>Association par PIN suspendue</translation>
    </message>
    <message>
        <source>Wrong PINs were tried on this computer. Linking with a link code or the QR code still works. Renew the PIN to link with the PIN again.</source>
        <translation>Des PIN erronés ont été essayés sur cet ordinateur. L’association avec un code d’association ou le code QR fonctionne toujours. Renouvelle le PIN pour associer de nouveau avec le PIN.</translation>
    </message>
    <message>
        <source>Device connected</source>
        <translation>Appareil connecté</translation>
    </message>
    <message>
        <source>%@, over the internet</source>
        <translation>%@, par Internet</translation>
    </message>
    <message>
        <source>%@, on this Wi-Fi</source>
        <translation>%@, sur ce Wi-Fi</translation>
    </message>
    <message>
        <source>Halvek %@ is available</source>
        <translation>Halvek %@ est disponible</translation>
    </message>
    <message>
        <source>Click to download it. Then drag Halvek to Applications to replace this version.</source>
        <translation>Cliquez pour la télécharger. Faites ensuite glisser Halvek dans Applications pour remplacer cette version.</translation>
    </message>
    <message>
        <source>Linked with %@</source>
        <translation>Associé à %@</translation>
    </message>
    <message>
        <source>The server is not answering.</source>
        <translation>Le serveur ne répond pas.</translation>
    </message>
    <message>
        <source>No code right now.</source>
        <translation>Aucun code pour le moment.</translation>
    </message>
    <message>
        <source>Could not start the server: %@</source>
        <translation>Impossible de démarrer le serveur : %@</translation>
    </message>
    <message>
        <source>Could not change Start at Login</source>
        <translation>Impossible de modifier « Ouvrir à la connexion »</translation>
    </message>
    <message>
        <source>You can also add Halvek yourself under System Settings → General → Login Items.</source>
        <translation>Vous pouvez aussi ajouter Halvek vous-même dans Réglages Système → Général → Ouverture.</translation>
    </message>
    <message>
        <source>This copy of Halvek is damaged. Download it again.</source>
        <translation>Cette copie de Halvek est endommagée. Téléchargez-la à nouveau.</translation>
    </message>
    <message>
        <source>This copy of Halvek is incomplete. Build it again with: npm run app</source>
        <translation>Cette copie de Halvek est incomplète. Reconstruisez-la avec : npm run app</translation>
    </message>
    <message>
        <source>The Halvek folder was moved or deleted. Build the app again with: npm run app</source>
        <translation>Le dossier Halvek a été déplacé ou supprimé. Reconstruisez l’app avec : npm run app</translation>
    </message>
    <message>
        <source>Node.js was not found on this Mac.</source>
        <translation>Node.js est introuvable sur ce Mac.</translation>
    </message>
    <message>
        <source>Mouse and keyboard are blocked. Allow Halvek under System Settings → Privacy &amp; Security → Accessibility.</source>
        <translation>La souris et le clavier sont bloqués. Autorisez Halvek dans Réglages Système → Confidentialité et sécurité → Accessibilité.</translation>
    </message>
    <message>
        <source>The server stopped unexpectedly. See the log for details.</source>
        <translation>Le serveur s’est arrêté de façon inattendue. Consultez le journal pour en savoir plus.</translation>
    </message>
    <message>
        <source>Another copy of Halvek, or another program, is using the network port Halvek needs. Quit that one, then choose Restart Server.</source>
        <translation>Une autre copie de Halvek, ou un autre programme, utilise le port réseau dont Halvek a besoin. Quittez-le, puis choisissez Redémarrer le serveur.</translation>
    </message>
    <message>
        <source>Halvek is already running somewhere else (for example in a terminal). Stop that one first.</source>
        <translation>Halvek est déjà en marche ailleurs (par exemple dans un terminal). Arrêtez-le d’abord.</translation>
    </message>
    <message>
        <source>Port %@ is in use by another program, so devices cannot reach Halvek. Quit that program, or start Halvek with another port, for example: PORT=%@ halvek</source>
        <translation>Le port %@ est utilisé par un autre programme : les appareils ne peuvent pas joindre Halvek. Quittez ce programme, ou démarrez Halvek avec un autre port, par exemple : PORT=%@ halvek</translation>
    </message>
    <message>
        <source>Port %@ is in use by another program, so devices cannot reach Halvek. Quit that program, or start Halvek with another port, for example: PORT=%@ ./scripts/run</source>
        <translation>Le port %@ est utilisé par un autre programme : les appareils ne peuvent pas joindre Halvek. Quittez ce programme, ou démarrez Halvek avec un autre port, par exemple : PORT=%@ ./scripts/run</translation>
    </message>
    <message>
        <source>Open the camera on your phone or tablet.</source>
        <translation>Ouvrez l’appareil photo de votre téléphone ou de votre tablette.</translation>
    </message>
    <message>
        <source>Point it at the code under **In a Browser** and open the link it shows: Halvek opens in the browser and links. Or type the address shown there into the browser, then the code.</source>
        <translation>Pointez-le vers le code sous **Dans un navigateur** et ouvrez le lien qu’il affiche : Halvek s’ouvre dans le navigateur et se lie. Ou tapez l’adresse affichée là dans le navigateur, puis le code.</translation>
    </message>
    <message>
        <source>Needs attention</source>
        <translation>Demande votre attention</translation>
    </message>
    <message>
        <source>Running</source>
        <translation>En marche</translation>
    </message>
    <message>
        <source>Starting…</source>
        <translation>Démarrage…</translation>
    </message>
    <message>
        <source>1 device connected</source>
        <translation>1 appareil connecté</translation>
    </message>
    <message>
        <source>%d devices connected</source>
        <translation>%d appareils connectés</translation>
    </message>
    <message>
        <source>%d:%02d</source>
        <translation>%d:%02d</translation>
    </message>
    <message>
        <source>Overview</source>
        <translation>Aperçu</translation>
    </message>
    <message>
        <source>Connect a Device</source>
        <translation>Connecter un appareil</translation>
    </message>
    <message>
        <source>Devices</source>
        <translation>Appareils</translation>
    </message>
    <message>
        <source>Access</source>
        <translation>Accès</translation>
    </message>
    <message>
        <source>Screen and Sleep</source>
        <translation>Écran et veille</translation>
    </message>
    <message>
        <source>Permissions</source>
        <translation>Autorisations</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Général</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatique</translation>
    </message>
    <message>
        <source>Who May Connect</source>
        <translation>Qui peut se connecter</translation>
    </message>
    <message>
        <source>Reach this Mac over the internet</source>
        <translation>Joindre ce Mac par Internet</translation>
    </message>
    <message>
        <source>Off: devices connect only on the same Wi-Fi. Changing this restarts the server; connected devices come back by themselves.</source>
        <translation>Désactivé : les appareils se connectent seulement sur le même Wi-Fi. Modifier ce réglage redémarre le serveur ; les appareils connectés reviennent d’eux-mêmes.</translation>
    </message>
    <message>
        <source>New devices may link with the PIN</source>
        <translation>Les nouveaux appareils peuvent se jumeler avec le code PIN</translation>
    </message>
    <message>
        <source>Off: only with the QR code or link code that this Mac shows.</source>
        <translation>Désactivé : uniquement avec le code QR ou le code de jumelage que ce Mac affiche.</translation>
    </message>
    <message>
        <source>Tell me when a device connects</source>
        <translation>Me prévenir quand un appareil se connecte</translation>
    </message>
    <message>
        <source>A notification on this Mac.</source>
        <translation>Une notification sur ce Mac.</translation>
    </message>
    <message>
        <source>What a Device May Do</source>
        <translation>Ce qu’un appareil peut faire</translation>
    </message>
    <message>
        <source>Share copied text</source>
        <translation>Partager le texte copié</translation>
    </message>
    <message>
        <source>What is copied on one can be pasted on the other.</source>
        <translation>Ce qui est copié sur l’un peut être collé sur l’autre.</translation>
    </message>
    <message>
        <source>Play the Mac's sound</source>
        <translation>Lire le son du Mac</translation>
    </message>
    <message>
        <source>Off: no device gets the Mac's sound, whatever its own setting.</source>
        <translation>Désactivé : aucun appareil ne reçoit le son du Mac, quel que soit son propre réglage.</translation>
    </message>
    <message>
        <source>When the Last Device Leaves</source>
        <translation>Quand le dernier appareil part</translation>
    </message>
    <message>
        <source>Lock the Mac</source>
        <translation>Verrouiller le Mac</translation>
    </message>
    <message>
        <source>20 seconds after the device left, so a connection that drops and comes straight back does not lock it.</source>
        <translation>20 secondes après le départ de l’appareil, pour qu’une connexion qui coupe et revient aussitôt ne le verrouille pas.</translation>
    </message>
    <message>
        <source>Valid for %d:%02d</source>
        <translation>Valable %d:%02d</translation>
    </message>
    <message>
        <source>Making a code…</source>
        <translation>Création d’un code…</translation>
    </message>
    <message>
        <source>Pick %@ in the app and enter this PIN.</source>
        <translation>Choisissez %@ dans l’app et saisissez ce code PIN.</translation>
    </message>
    <message>
        <source>this Mac</source>
        <translation>ce Mac</translation>
    </message>
    <message>
        <source>Copy Code</source>
        <translation>Copier le code</translation>
    </message>
    <message>
        <source>New Code</source>
        <translation>Nouveau code</translation>
    </message>
    <message>
        <source>The code works once and changes every 5 minutes.</source>
        <translation>Le code sert une fois et change toutes les 5 minutes.</translation>
    </message>
    <message>
        <source>On the Same Wi-Fi</source>
        <translation>Sur le même Wi-Fi</translation>
    </message>
    <message>
        <source>PIN</source>
        <translation>Code PIN</translation>
    </message>
    <message>
        <source>No App on an Android Device Yet?</source>
        <translation>Pas encore d’app sur un appareil Android ?</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>Copié</translation>
    </message>
    <message>
        <source>Copy Link</source>
        <translation>Copier le lien</translation>
    </message>
    <message>
        <source>Open this in its browser</source>
        <translation>Ouvrez ceci dans son navigateur</translation>
    </message>
    <message>
        <source>No App on the Device Yet?</source>
        <translation>Pas encore d’app sur l’appareil ?</translation>
    </message>
    <message>
        <source>Get Halvek</source>
        <translation>Obtenir Halvek</translation>
    </message>
    <message>
        <source>The app is called Halvek in the App Store (iPhone and iPad) and on Google Play (Android).</source>
        <translation>L’app s’appelle Halvek sur l’App Store (iPhone et iPad) et sur Google Play (Android).</translation>
    </message>
    <message>
        <source>left of the Mac</source>
        <translation>à gauche du Mac</translation>
    </message>
    <message>
        <source>above the Mac</source>
        <translation>au-dessus du Mac</translation>
    </message>
    <message>
        <source>below the Mac</source>
        <translation>au-dessous du Mac</translation>
    </message>
    <message>
        <source>right of the Mac</source>
        <translation>à droite du Mac</translation>
    </message>
    <message>
        <source>Internet, through a relay</source>
        <translation>Internet, par un relais</translation>
    </message>
    <message>
        <source>Internet</source>
        <translation>Internet</translation>
    </message>
    <message>
        <source>This Wi-Fi</source>
        <translation>Ce Wi-Fi</translation>
    </message>
    <message>
        <source>Since %@</source>
        <translation>Depuis %@</translation>
    </message>
    <message>
        <source>In the background</source>
        <translation>En arrière-plan</translation>
    </message>
    <message>
        <source>In use</source>
        <translation>En cours d’utilisation</translation>
    </message>
    <message>
        <source>Extra screen, %@</source>
        <translation>Écran supplémentaire, %@</translation>
    </message>
    <message>
        <source>Shows and controls the Mac's screen</source>
        <translation>Affiche et contrôle l’écran du Mac</translation>
    </message>
    <message>
        <source>Trackpad and keyboard</source>
        <translation>Trackpad et clavier</translation>
    </message>
    <message>
        <source>Linked %@</source>
        <translation>Jumelé le %@</translation>
    </message>
    <message>
        <source>connected now</source>
        <translation>connecté maintenant</translation>
    </message>
    <message>
        <source>last seen %@</source>
        <translation>vu %@</translation>
    </message>
    <message>
        <source>Linked Devices</source>
        <translation>Appareils jumelés</translation>
    </message>
    <message>
        <source>Link Another</source>
        <translation>En jumeler un autre</translation>
    </message>
    <message>
        <source>With the QR code or a link code</source>
        <translation>Avec le code QR ou un code de jumelage</translation>
    </message>
    <message>
        <source>Works on any network.</source>
        <translation>Fonctionne sur tout réseau.</translation>
    </message>
    <message>
        <source>PIN for this Wi-Fi</source>
        <translation>Code PIN pour ce Wi-Fi</translation>
    </message>
    <message>
        <source>New PIN</source>
        <translation>Nouveau code PIN</translation>
    </message>
    <message>
        <source>Switched off</source>
        <translation>Désactivé</translation>
    </message>
    <message>
        <source>For a device on the same network. Devices that are linked keep working after a new PIN.</source>
        <translation>Pour un appareil sur le même réseau. Les appareils jumelés continuent de fonctionner après un nouveau code PIN.</translation>
    </message>
    <message>
        <source>New devices link only with the QR code or link code (see Access).</source>
        <translation>Les nouveaux appareils se jumellent seulement avec le code QR ou le code de jumelage (voir Accès).</translation>
    </message>
    <message>
        <source>No device is linked yet.</source>
        <translation>Aucun appareil n’est encore jumelé.</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Renommer</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Rename Device</source>
        <translation>Renommer l’appareil</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Remove %@?</source>
        <translation>Supprimer %@ ?</translation>
    </message>
    <message>
        <source>this device</source>
        <translation>cet appareil</translation>
    </message>
    <message>
        <source>It can no longer connect to this Mac until it is linked again. If it is connected now, that connection ends.</source>
        <translation>Il ne pourra plus se connecter à ce Mac avant d’être jumelé à nouveau. S’il est connecté maintenant, cette connexion prend fin.</translation>
    </message>
    <message>
        <source>Version %@ is out. Download it, then drag Halvek to Applications to replace this one.</source>
        <translation>La version %@ est sortie. Téléchargez-la, puis faites glisser Halvek dans Applications pour remplacer celle-ci.</translation>
    </message>
    <message>
        <source>Halvek looks for a newer version twice a day and tells you when there is one.</source>
        <translation>Halvek cherche une version plus récente deux fois par jour et vous prévient quand il y en a une.</translation>
    </message>
    <message>
        <source>This Mac</source>
        <translation>Ce Mac</translation>
    </message>
    <message>
        <source>Start at login</source>
        <translation>Ouvrir à la connexion</translation>
    </message>
    <message>
        <source>Show in the Dock</source>
        <translation>Afficher dans le Dock</translation>
    </message>
    <message>
        <source>Off: only the icon next to the clock.</source>
        <translation>Désactivé : seulement l’icône près de l’horloge.</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>Automatic follows the language of this Mac. Halvek starts again to change it; connected devices come back by themselves.</source>
        <translation>Automatique suit la langue de ce Mac. Halvek redémarre pour en changer ; les appareils connectés reviennent d’eux-mêmes.</translation>
    </message>
    <message>
        <source>Name shown on your devices</source>
        <translation>Nom affiché sur vos appareils</translation>
    </message>
    <message>
        <source>Empty: the Mac's own name.</source>
        <translation>Vide : le nom propre du Mac.</translation>
    </message>
    <message>
        <source>Halvek for Mac</source>
        <translation>Halvek pour Mac</translation>
    </message>
    <message>
        <source>Android App</source>
        <translation>App Android</translation>
    </message>
    <message>
        <source>Addresses</source>
        <translation>Adresses</translation>
    </message>
    <message>
        <source>For typing into the app by hand, when it does not find the Mac by itself.</source>
        <translation>Pour les saisir à la main dans l’app quand elle ne trouve pas le Mac toute seule.</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Serveur</translation>
    </message>
    <message>
        <source>Log</source>
        <translation>Journal</translation>
    </message>
    <message>
        <source>Download %@</source>
        <translation>Télécharger %@</translation>
    </message>
    <message>
        <source>Version %@</source>
        <translation>Version %@</translation>
    </message>
    <message>
        <source>Android app, build %@</source>
        <translation>App Android, build %@</translation>
    </message>
    <message>
        <source>Open this in the device's browser to install it: %@</source>
        <translation>Ouvrez ceci dans le navigateur de l’appareil pour l’installer : %@</translation>
    </message>
    <message>
        <source>This Mac is not on a network.</source>
        <translation>Ce Mac n’est sur aucun réseau.</translation>
    </message>
    <message>
        <source>Needs Attention</source>
        <translation>Demande votre attention</translation>
    </message>
    <message>
        <source>Halvek Is Running</source>
        <translation>Halvek fonctionne</translation>
    </message>
    <message>
        <source>Reachable on this Wi-Fi</source>
        <translation>Joignable sur ce Wi-Fi</translation>
    </message>
    <message>
        <source>Reachable on this Wi-Fi only</source>
        <translation>Joignable seulement sur ce Wi-Fi</translation>
    </message>
    <message>
        <source>Reachable on this Wi-Fi and over the internet</source>
        <translation>Joignable sur ce Wi-Fi et par Internet</translation>
    </message>
    <message>
        <source>Reachable on this Wi-Fi. The service that connects devices over the internet is not answering right now.</source>
        <translation>Joignable sur ce Wi-Fi. Le service qui connecte les appareils par Internet ne répond pas pour le moment.</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Déconnecter</translation>
    </message>
    <message>
        <source>Connected Now</source>
        <translation>Connectés maintenant</translation>
    </message>
    <message>
        <source>In order</source>
        <translation>En ordre</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Afficher</translation>
    </message>
    <message>
        <source>Mouse, keyboard and screen are allowed</source>
        <translation>Souris, clavier et écran sont autorisés</translation>
    </message>
    <message>
        <source>macOS is still blocking something</source>
        <translation>macOS bloque encore quelque chose</translation>
    </message>
    <message>
        <source>Open Halvek on a phone or tablet that is linked, or connect a new one.</source>
        <translation>Ouvrez Halvek sur un téléphone ou une tablette jumelé, ou connectez-en un nouveau.</translation>
    </message>
    <message>
        <source>What macOS Must Allow</source>
        <translation>Ce que macOS doit autoriser</translation>
    </message>
    <message>
        <source>Switch on "Halvek" on that page of System Settings. If it is on there but still shows as missing here, switch it off and on again, then choose Restart Server under General.</source>
        <translation>Activez « Halvek » sur cette page des Réglages Système. S’il y est activé mais manque encore ici, désactivez-le puis réactivez-le, puis choisissez Redémarrer le serveur dans Général.</translation>
    </message>
    <message>
        <source>Allowed</source>
        <translation>Autorisé</translation>
    </message>
    <message>
        <source>Not allowed</source>
        <translation>Non autorisé</translation>
    </message>
    <message>
        <source>Open System Settings</source>
        <translation>Ouvrir les Réglages Système</translation>
    </message>
    <message>
        <source>The device stands %@</source>
        <translation>L’appareil se trouve %@</translation>
    </message>
    <message>
        <source>Mac</source>
        <translation>Mac</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Appareil</translation>
    </message>
    <message>
        <source>Extra Screen</source>
        <translation>Écran supplémentaire</translation>
    </message>
    <message>
        <source>Sleep</source>
        <translation>Veille</translation>
    </message>
    <message>
        <source>Keep the Mac awake while a device is in use</source>
        <translation>Garder le Mac éveillé pendant qu’un appareil est utilisé</translation>
    </message>
    <message>
        <source>And its display on while a device shows the screen.</source>
        <translation>Et son écran allumé pendant qu’un appareil affiche l’écran.</translation>
    </message>
    <message>
        <source>Stay reachable</source>
        <translation>Rester joignable</translation>
    </message>
    <message>
        <source>On power, the Mac does not go to sleep, so it can be reached from away at any time. A MacBook with its lid closed still sleeps unless a display is attached.</source>
        <translation>Sur secteur, le Mac ne se met pas en veille et reste joignable à distance à tout moment. Un MacBook fermé se met quand même en veille, sauf si un écran est branché.</translation>
    </message>
    <message>
        <source>Wake the display when a device connects</source>
        <translation>Réveiller l’écran quand un appareil se connecte</translation>
    </message>
    <message>
        <source>No device is in use as an extra screen right now. On the device, open the Second Screen tab. After that you choose here where it stands.</source>
        <translation>Aucun appareil ne sert d’écran supplémentaire pour le moment. Sur l’appareil, ouvrez l’onglet Second écran. Ensuite, vous choisissez ici où il se trouve.</translation>
    </message>
    <message>
        <source>%@ stands</source>
        <translation>%@ se trouve</translation>
    </message>
    <message>
        <source>The pointer leaves the Mac's screen on that side to reach the device. The device remembers it.</source>
        <translation>Le pointeur quitte l’écran du Mac de ce côté pour atteindre l’appareil. L’appareil s’en souvient.</translation>
    </message>
    <message>
        <source>That did not work</source>
        <translation>Cela n’a pas fonctionné</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Set Up Halvek</source>
        <translation>Configurer Halvek</translation>
    </message>
    <message>
        <source>macOS asks for your permission twice before a phone or tablet can use this Mac. Each takes a few seconds, and you only do it once.</source>
        <translation>macOS demande deux fois votre autorisation avant qu’un téléphone ou une tablette puisse utiliser ce Mac. Chaque fois, cela prend quelques secondes, et vous ne le faites qu’une fois.</translation>
    </message>
    <message>
        <source>Set Up Later</source>
        <translation>Configurer plus tard</translation>
    </message>
    <message>
        <source>Until both are allowed, a device shows no picture or cannot click and type. You find them again under Permissions.</source>
        <translation>Tant que les deux ne sont pas autorisés, un appareil n’affiche pas d’image ou ne peut pas cliquer ni taper. Vous les retrouvez sous Autorisations.</translation>
    </message>
    <message>
        <source>Lets your device move the pointer and type on this Mac.</source>
        <translation>Permet à votre appareil de déplacer le pointeur et de taper sur ce Mac.</translation>
    </message>
    <message>
        <source>Lets your device show this Mac's screen and play its sound.</source>
        <translation>Permet à votre appareil d’afficher l’écran de ce Mac et de lire son son.</translation>
    </message>
    <message>
        <source>Switched on in System Settings? macOS only tells an app after it was opened again.</source>
        <translation>Activé dans les Réglages Système ? macOS ne le signale à une app qu’après sa réouverture.</translation>
    </message>
    <message>
        <source>Lets your device show this Mac's screen and play its sound. macOS may offer "Quit &amp; Reopen" afterwards: choose that.</source>
        <translation>Permet à votre appareil d’afficher l’écran de ce Mac et de lire son son. macOS proposera peut-être « Quitter et rouvrir » ensuite : choisissez cela.</translation>
    </message>
    <message>
        <source>Reopen Halvek</source>
        <translation>Rouvrir Halvek</translation>
    </message>
    <message>
        <source>Allow…</source>
        <translation>Autoriser…</translation>
    </message>
    <message>
        <source>This Mac is ready. Link your phone or tablet with the QR code or the PIN.</source>
        <translation>Ce Mac est prêt. Jumelez votre téléphone ou votre tablette avec le code QR ou le code PIN.</translation>
    </message>
    <message>
        <source>When both are allowed: link your phone or tablet with the QR code or the PIN.</source>
        <translation>Quand les deux sont autorisés : jumelez votre téléphone ou votre tablette avec le code QR ou le code PIN.</translation>
    </message>
    <message>
        <source>Both ways</source>
        <translation>Dans les deux sens</translation>
    </message>
    <message>
        <source>Mac to device only</source>
        <translation>Du Mac vers l’appareil seulement</translation>
    </message>
    <message>
        <source>Device to Mac only</source>
        <translation>De l’appareil vers le Mac seulement</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Désactivé</translation>
    </message>
    <message>
        <source>Never</source>
        <translation>Jamais</translation>
    </message>
    <message>
        <source>After a connection over the internet</source>
        <translation>Après une connexion par Internet</translation>
    </message>
    <message>
        <source>Always</source>
        <translation>Toujours</translation>
    </message>
    <message>
        <source>Left of the Mac</source>
        <translation>À gauche du Mac</translation>
    </message>
    <message>
        <source>Right of the Mac</source>
        <translation>À droite du Mac</translation>
    </message>
    <message>
        <source>Above the Mac</source>
        <translation>Au-dessus du Mac</translation>
    </message>
    <message>
        <source>Below the Mac</source>
        <translation>Au-dessous du Mac</translation>
    </message>
    <message>
        <source>Accessibility</source>
        <translation>Accessibilité</translation>
    </message>
    <message>
        <source>Screen &amp; System Audio Recording</source>
        <translation>Enregistrement de l’écran et de l’audio système</translation>
    </message>
    <message>
        <source>Lets a device move the pointer and type.</source>
        <translation>Permet à un appareil de déplacer le pointeur et de taper.</translation>
    </message>
    <message>
        <source>Lets a device show the Mac's screen and play its sound.</source>
        <translation>Permet à un appareil d’afficher l’écran du Mac et de lire son son.</translation>
    </message>
    <message>
        <source>macOS does not let Halvek show notifications. Allow it under System Settings → Notifications, then switch this on again.</source>
        <translation>macOS ne laisse pas Halvek afficher de notifications. Autorisez-les dans Réglages Système → Notifications, puis réactivez ceci.</translation>
    </message>
    <message>
        <source>Open **Halvek** on your phone or tablet.</source>
        <translation>Ouvrez **Halvek** sur votre téléphone ou votre tablette.</translation>
    </message>
    <message>
        <source>Tap **Scan QR Code** and point it at this code, or type the code in the field below it.</source>
        <translation>Touchez **Scanner le code QR** et visez ce code, ou saisissez le code dans le champ en dessous.</translation>
    </message>
    <message>
        <source>Done. The device stays linked: on this Wi-Fi it connects directly, elsewhere over the internet.</source>
        <translation>C’est fait. L’appareil reste jumelé : sur ce Wi-Fi, il se connecte directement, ailleurs par Internet.</translation>
    </message>
    <message>
        <source>A notification on this computer.</source>
        <translation>Une notification sur cet ordinateur.</translation>
    </message>
    <message>
        <source>A phone or tablet needs two things of this computer: the pointer and keyboard, and a view of the screen. This desktop gives both to Halvek without asking you.</source>
        <translation>Un téléphone ou une tablette a besoin de deux choses de cet ordinateur : le pointeur et le clavier, et la vue de l’écran. Ce bureau accorde les deux à Halvek sans vous le demander.</translation>
    </message>
    <message>
        <source>Above this computer</source>
        <translation>Au-dessus de cet ordinateur</translation>
    </message>
    <message>
        <source>Automatic follows the language of this computer. Halvek starts again to change it; connected devices come back by themselves.</source>
        <translation>Automatique suit la langue de cet ordinateur. Halvek redémarre pour la changer ; les appareils connectés reviennent d’eux-mêmes.</translation>
    </message>
    <message>
        <source>Below this computer</source>
        <translation>Sous cet ordinateur</translation>
    </message>
    <message>
        <source>Click to download it, then install it in place of this version.</source>
        <translation>Cliquez pour la télécharger, puis installez-la à la place de cette version.</translation>
    </message>
    <message>
        <source>Computer</source>
        <translation>Ordinateur</translation>
    </message>
    <message>
        <source>Computer to device only</source>
        <translation>De l’ordinateur vers l’appareil seulement</translation>
    </message>
    <message>
        <source>Device to computer only</source>
        <translation>De l’appareil vers l’ordinateur seulement</translation>
    </message>
    <message>
        <source>Empty: the computer's own name.</source>
        <translation>Vide : le nom propre de l’ordinateur.</translation>
    </message>
    <message>
        <source>For typing into the app by hand, when it does not find the computer by itself.</source>
        <translation>À saisir à la main dans l’app quand elle ne trouve pas l’ordinateur d’elle-même.</translation>
    </message>
    <message>
        <source>Halvek for Linux</source>
        <translation>Halvek pour Linux</translation>
    </message>
    <message>
        <source>Halvek opens in its browser and links at once. Or type this address into the browser and enter the code or the PIN:</source>
        <translation>Halvek s’ouvre dans le navigateur et se lie aussitôt. Ou saisissez cette adresse dans le navigateur, puis le code ou le PIN :</translation>
    </message>
    <message>
        <source>In a Browser</source>
        <translation>Dans un navigateur</translation>
    </message>
    <message>
        <source>It can no longer connect to this computer until it is linked again. If it is connected now, that connection ends.</source>
        <translation>Il ne pourra plus se connecter à cet ordinateur tant qu’il n’est pas lié de nouveau. S’il est connecté, cette connexion prend fin.</translation>
    </message>
    <message>
        <source>Keep this computer awake while a device is in use</source>
        <translation>Garder cet ordinateur éveillé pendant qu’un appareil l’utilise</translation>
    </message>
    <message>
        <source>Left of this computer</source>
        <translation>À gauche de cet ordinateur</translation>
    </message>
    <message>
        <source>Lets a device show this computer's screen and play its sound.</source>
        <translation>Permet à un appareil d’afficher l’écran de cet ordinateur et de lire son son.</translation>
    </message>
    <message>
        <source>Lets your device move the pointer and type on this computer.</source>
        <translation>Permet à votre appareil de déplacer le pointeur et de taper sur cet ordinateur.</translation>
    </message>
    <message>
        <source>Lets your device show this computer's screen and play its sound.</source>
        <translation>Permet à votre appareil d’afficher l’écran de cet ordinateur et de lire son son.</translation>
    </message>
    <message>
        <source>Lock this computer</source>
        <translation>Verrouiller cet ordinateur</translation>
    </message>
    <message>
        <source>Mouse and keyboard are blocked: this desktop does not let Halvek control them. The log tells why; then choose Restart Server.</source>
        <translation>La souris et le clavier sont bloqués : ce bureau ne laisse pas Halvek les contrôler. Le journal dit pourquoi ; choisissez ensuite Redémarrer le serveur.</translation>
    </message>
    <message>
        <source>Node.js was not found on this computer.</source>
        <translation>Node.js est introuvable sur cet ordinateur.</translation>
    </message>
    <message>
        <source>Not allowed on this desktop right now. The log tells why.</source>
        <translation>Pas autorisé sur ce bureau pour le moment. Le journal dit pourquoi.</translation>
    </message>
    <message>
        <source>Off: no device gets this computer's sound, whatever its own setting.</source>
        <translation>Désactivé : aucun appareil ne reçoit le son de cet ordinateur, quel que soit son propre réglage.</translation>
    </message>
    <message>
        <source>Off: only the icon in the panel.</source>
        <translation>Désactivé : seulement l’icône dans le panneau.</translation>
    </message>
    <message>
        <source>Off: only with the QR code or link code that this computer shows.</source>
        <translation>Désactivé : seulement avec le code QR ou le code de liaison affiché par cet ordinateur.</translation>
    </message>
    <message>
        <source>On this desktop every program may move the pointer, type and see the screen, so there is nothing to switch on. If one still shows as not allowed here, choose Restart Server under General.</source>
        <translation>Sur ce bureau, tout programme peut déplacer le pointeur, taper et voir l’écran : il n’y a rien à activer. Si l’un reste indiqué comme non autorisé ici, choisissez Redémarrer le serveur dans Général.</translation>
    </message>
    <message>
        <source>Play this computer's sound</source>
        <translation>Lire le son de cet ordinateur</translation>
    </message>
    <message>
        <source>Pointer and Keyboard</source>
        <translation>Pointeur et clavier</translation>
    </message>
    <message>
        <source>QR code</source>
        <translation>Code QR</translation>
    </message>
    <message>
        <source>QR code for the browser</source>
        <translation>Code QR pour le navigateur</translation>
    </message>
    <message>
        <source>Reach this computer over the internet</source>
        <translation>Joindre cet ordinateur par Internet</translation>
    </message>
    <message>
        <source>Right of this computer</source>
        <translation>À droite de cet ordinateur</translation>
    </message>
    <message>
        <source>Scan this with the phone or tablet's camera</source>
        <translation>Scannez ceci avec l’appareil photo du téléphone ou de la tablette</translation>
    </message>
    <message>
        <source>Screen and Sound</source>
        <translation>Écran et son</translation>
    </message>
    <message>
        <source>Show in the Taskbar</source>
        <translation>Afficher dans la barre des tâches</translation>
    </message>
    <message>
        <source>Shows and controls this computer's screen</source>
        <translation>Affiche et contrôle l’écran de cet ordinateur</translation>
    </message>
    <message>
        <source>Switched on in the desktop's settings? Some desktops only tell a program after it was opened again.</source>
        <translation>Activé dans les réglages du bureau ? Certains bureaux ne le signalent à un programme qu’après sa réouverture.</translation>
    </message>
    <message>
        <source>The pointer leaves this computer's screen on that side to reach the device. The device remembers it.</source>
        <translation>Le pointeur quitte l’écran de cet ordinateur de ce côté pour rejoindre l’appareil. L’appareil s’en souvient.</translation>
    </message>
    <message>
        <source>This Computer</source>
        <translation>Cet ordinateur</translation>
    </message>
    <message>
        <source>This computer does not go to sleep, so it can be reached from away at any time. A laptop still sleeps when its lid is closed.</source>
        <translation>Cet ordinateur ne se met pas en veille et reste joignable à distance à tout moment. Un portable se met quand même en veille quand on ferme son écran.</translation>
    </message>
    <message>
        <source>This computer is not on a network.</source>
        <translation>Cet ordinateur n’est sur aucun réseau.</translation>
    </message>
    <message>
        <source>This computer is ready. Link your phone or tablet with the QR code or the PIN.</source>
        <translation>Cet ordinateur est prêt. Liez votre téléphone ou votre tablette avec le code QR ou le PIN.</translation>
    </message>
    <message>
        <source>This desktop does not let Halvek show notifications. Allow them in the desktop's settings, then switch this on again.</source>
        <translation>Ce bureau ne laisse pas Halvek afficher de notifications. Autorisez-les dans les réglages du bureau, puis réactivez ceci.</translation>
    </message>
    <message>
        <source>This desktop is still blocking something</source>
        <translation>Ce bureau bloque encore quelque chose</translation>
    </message>
    <message>
        <source>Version %@ is out. Download it and install it in place of this one.</source>
        <translation>La version %@ est sortie. Téléchargez-la et installez-la à la place de celle-ci.</translation>
    </message>
    <message>
        <source>What This Desktop Allows</source>
        <translation>Ce que ce bureau autorise</translation>
    </message>
    <message>
        <source>You can also add Halvek yourself to the programs that start at login, in the desktop's settings.</source>
        <translation>Vous pouvez aussi ajouter vous-même Halvek aux programmes lancés à l’ouverture de session, dans les réglages du bureau.</translation>
    </message>
    <message>
        <source>above this computer</source>
        <translation>au-dessus de cet ordinateur</translation>
    </message>
    <message>
        <source>below this computer</source>
        <translation>sous cet ordinateur</translation>
    </message>
    <message>
        <source>left of this computer</source>
        <translation>à gauche de cet ordinateur</translation>
    </message>
    <message>
        <source>right of this computer</source>
        <translation>à droite de cet ordinateur</translation>
    </message>
    <message>
        <source>this computer</source>
        <translation>cet ordinateur</translation>
    </message>
    <message>
        <source>A device needs a name.</source>
        <translation>Un appareil a besoin d’un nom.</translation>
    </message>
    <message>
        <source>A name may have at most 63 characters.</source>
        <translation>Un nom peut compter au plus 63 caractères.</translation>
    </message>
    <message>
        <source>A name must be one line of text.</source>
        <translation>Un nom doit tenir sur une ligne.</translation>
    </message>
    <message>
        <source>This device is no longer linked.</source>
        <translation>Cet appareil n’est plus lié.</translation>
    </message>
    <message>
        <source>This device is no longer connected.</source>
        <translation>Cet appareil n’est plus connecté.</translation>
    </message>
    <message>
        <source>The PIN is fixed in the server's configuration.</source>
        <translation>Le PIN est fixé dans la configuration du serveur.</translation>
    </message>
    <message>
        <source>Rendezvous address</source>
        <translation>Adresse du rendez-vous</translation>
    </message>
    <message>
        <source>The service that connects devices over the internet, such as https://rendezvous.example.org. Empty: none.</source>
        <translation>Le service qui relie les appareils par internet, par exemple https://rendezvous.example.org. Vide : aucun.</translation>
    </message>
    <message>
        <source>Privacy</source>
        <translation>Confidentialité</translation>
    </message>
    <message>
        <source>Hide the Mac's screen while a device shows it</source>
        <translation>Masquer l’écran du Mac pendant qu’un appareil l’affiche</translation>
    </message>
    <message>
        <source>Hide this computer's screen while a device shows it</source>
        <translation>Masquer l’écran de cet ordinateur pendant qu’un appareil l’affiche</translation>
    </message>
    <message>
        <source>Its displays go black for people nearby; the device still shows the desktop. A device can also ask for it.</source>
        <translation>Ses écrans deviennent noirs pour les personnes à proximité ; l’appareil affiche toujours le bureau. Un appareil peut aussi le demander.</translation>
    </message>
</context>
</TS>
