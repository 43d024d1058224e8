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
</context>
</TS>
