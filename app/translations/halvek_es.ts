<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>Halvek</name>
    <message>
        <source>Halvek</source>
        <translation>Halvek</translation>
    </message>
    <message>
        <source>Halvek is running</source>
        <translation>Halvek está en marcha</translation>
    </message>
    <message>
        <source>Halvek is starting…</source>
        <translation>Halvek se está iniciando…</translation>
    </message>
    <message>
        <source>Halvek needs attention</source>
        <translation>Halvek necesita atención</translation>
    </message>
    <message>
        <source>Connected: %@</source>
        <translation>Conectado: %@</translation>
    </message>
    <message>
        <source>No device connected</source>
        <translation>Ningún dispositivo conectado</translation>
    </message>
    <message>
        <source>Download Halvek %@…</source>
        <translation>Descargar Halvek %@…</translation>
    </message>
    <message>
        <source>Connect a Device…</source>
        <translation>Conectar un dispositivo…</translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation>Ajustes…</translation>
    </message>
    <message>
        <source>Start Server</source>
        <translation>Iniciar el servidor</translation>
    </message>
    <message>
        <source>Restart Server</source>
        <translation>Reiniciar el servidor</translation>
    </message>
    <message>
        <source>Show Log</source>
        <translation>Mostrar el registro</translation>
    </message>
    <message>
        <source>Quit Halvek</source>
        <translation>Salir de Halvek</translation>
    </message>
    <message>
        <source>About Halvek</source>
        <translation>Acerca de Halvek</translation>
    </message>
    <message>
        <source>Hide Halvek</source>
        <translation>Ocultar Halvek</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Edición</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Cortar</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Pegar</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Seleccionar todo</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>Ventana</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Minimizar</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Device connected</source>
        <translation>Dispositivo conectado</translation>
    </message>
    <message>
        <source>%@, over the internet</source>
        <translation>%@, a través de internet</translation>
    </message>
    <message>
        <source>%@, on this Wi-Fi</source>
        <translation>%@, en esta red Wi-Fi</translation>
    </message>
    <message>
        <source>Halvek %@ is available</source>
        <translation>Halvek %@ está disponible</translation>
    </message>
    <message>
        <source>Click to download it. Then drag Halvek to Applications to replace this version.</source>
        <translation>Haz clic para descargarla. Después arrastra Halvek a Aplicaciones para sustituir esta versión.</translation>
    </message>
    <message>
        <source>Linked with %@</source>
        <translation>Vinculado con %@</translation>
    </message>
    <message>
        <source>The server is not answering.</source>
        <translation>El servidor no responde.</translation>
    </message>
    <message>
        <source>No code right now.</source>
        <translation>Ahora no hay ningún código.</translation>
    </message>
    <message>
        <source>Could not start the server: %@</source>
        <translation>No se ha podido iniciar el servidor: %@</translation>
    </message>
    <message>
        <source>Could not change Start at Login</source>
        <translation>No se ha podido cambiar «Abrir al iniciar sesión»</translation>
    </message>
    <message>
        <source>You can also add Halvek yourself under System Settings → General → Login Items.</source>
        <translation>También puedes añadir Halvek tú mismo en Ajustes del Sistema → General → Ítems de inicio.</translation>
    </message>
    <message>
        <source>This copy of Halvek is damaged. Download it again.</source>
        <translation>Esta copia de Halvek está dañada. Descárgala de nuevo.</translation>
    </message>
    <message>
        <source>This copy of Halvek is incomplete. Build it again with: npm run app</source>
        <translation>Esta copia de Halvek está incompleta. Vuelve a compilarla con: npm run app</translation>
    </message>
    <message>
        <source>The Halvek folder was moved or deleted. Build the app again with: npm run app</source>
        <translation>La carpeta de Halvek se ha movido o eliminado. Vuelve a compilar la app con: npm run app</translation>
    </message>
    <message>
        <source>Node.js was not found on this Mac.</source>
        <translation>No se ha encontrado Node.js en este Mac.</translation>
    </message>
    <message>
        <source>Mouse and keyboard are blocked. Allow Halvek under System Settings → Privacy &amp; Security → Accessibility.</source>
        <translation>El ratón y el teclado están bloqueados. Permite Halvek en Ajustes del Sistema → Privacidad y seguridad → Accesibilidad.</translation>
    </message>
    <message>
        <source>The server stopped unexpectedly. See the log for details.</source>
        <translation>El servidor se ha detenido de forma inesperada. Consulta el registro para ver los detalles.</translation>
    </message>
    <message>
        <source>Another copy of Halvek, or another program, is using the network port Halvek needs. Quit that one, then choose Restart Server.</source>
        <translation>Otra copia de Halvek, u otro programa, está usando el puerto de red que necesita Halvek. Ciérralo y elige Reiniciar el servidor.</translation>
    </message>
    <message>
        <source>Halvek is already running somewhere else (for example in a terminal). Stop that one first.</source>
        <translation>Halvek ya está en marcha en otro lugar (por ejemplo, en un terminal). Detenlo primero.</translation>
    </message>
    <message>
        <source>Needs attention</source>
        <translation>Necesita atención</translation>
    </message>
    <message>
        <source>Running</source>
        <translation>En marcha</translation>
    </message>
    <message>
        <source>Starting…</source>
        <translation>Iniciando…</translation>
    </message>
    <message>
        <source>1 device connected</source>
        <translation>1 dispositivo conectado</translation>
    </message>
    <message>
        <source>%d devices connected</source>
        <translation>%d dispositivos conectados</translation>
    </message>
    <message>
        <source>%d:%02d</source>
        <translation>%d:%02d</translation>
    </message>
    <message>
        <source>Overview</source>
        <translation>Resumen</translation>
    </message>
    <message>
        <source>Connect a Device</source>
        <translation>Conectar un dispositivo</translation>
    </message>
    <message>
        <source>Devices</source>
        <translation>Dispositivos</translation>
    </message>
    <message>
        <source>Access</source>
        <translation>Acceso</translation>
    </message>
    <message>
        <source>Screen and Sleep</source>
        <translation>Pantalla y reposo</translation>
    </message>
    <message>
        <source>Permissions</source>
        <translation>Permisos</translation>
    </message>
    <message>
        <source>General</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automático</translation>
    </message>
</context>
</TS>
