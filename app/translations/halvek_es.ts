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
        <source>Linking with the PIN is paused</source>
        <translation>Vinculación con el PIN en pausa</translation>
    </message>
    <message>
        <source>Wrong PINs were tried on this computer. Linking with a link code or the QR code still works. Renew the PIN to link with the PIN again.</source>
        <translation>Se probaron PIN incorrectos en este ordenador. La vinculación con un código de vinculación o el código QR sigue funcionando. Renueva el PIN para volver a vincular con el PIN.</translation>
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
        <source>Port %@ is in use by another program, so devices cannot reach Halvek. Quit that program, or start Halvek with another port, for example: PORT=%@ halvek</source>
        <translation>Otro programa está usando el puerto %@, así que los dispositivos no pueden llegar a Halvek. Cierra ese programa o inicia Halvek con otro puerto, por ejemplo: PORT=%@ halvek</translation>
    </message>
    <message>
        <source>Port %@ is in use by another program, so devices cannot reach Halvek. Quit that program, or start Halvek with another port, for example: PORT=%@ ./scripts/run</source>
        <translation>Otro programa está usando el puerto %@, así que los dispositivos no pueden llegar a Halvek. Cierra ese programa o inicia Halvek con otro puerto, por ejemplo: PORT=%@ ./scripts/run</translation>
    </message>
    <message>
        <source>Open the camera on your phone or tablet.</source>
        <translation>Abre la cámara en tu teléfono o tableta.</translation>
    </message>
    <message>
        <source>Point it at the code under **In a Browser** and open the link it shows: Halvek opens in the browser and links. Or type the address shown there into the browser, then the code.</source>
        <translation>Apúntala al código de **En un navegador** y abre el enlace que muestra: Halvek se abre en el navegador y se vincula. O escribe en el navegador la dirección que aparece ahí y luego el código.</translation>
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
    <message>
        <source>Who May Connect</source>
        <translation>Quién puede conectarse</translation>
    </message>
    <message>
        <source>Reach this Mac over the internet</source>
        <translation>Acceder a este Mac por internet</translation>
    </message>
    <message>
        <source>Off: devices connect only on the same Wi-Fi. Changing this restarts the server; connected devices come back by themselves.</source>
        <translation>Desactivado: los dispositivos solo se conectan en la misma red wifi. Cambiarlo reinicia el servidor; los dispositivos conectados vuelven solos.</translation>
    </message>
    <message>
        <source>New devices may link with the PIN</source>
        <translation>Los dispositivos nuevos pueden vincularse con el PIN</translation>
    </message>
    <message>
        <source>Off: only with the QR code or link code that this Mac shows.</source>
        <translation>Desactivado: solo con el código QR o el código de vinculación que muestra este Mac.</translation>
    </message>
    <message>
        <source>Tell me when a device connects</source>
        <translation>Avisarme cuando se conecte un dispositivo</translation>
    </message>
    <message>
        <source>A notification on this Mac.</source>
        <translation>Una notificación en este Mac.</translation>
    </message>
    <message>
        <source>What a Device May Do</source>
        <translation>Qué puede hacer un dispositivo</translation>
    </message>
    <message>
        <source>Share copied text</source>
        <translation>Compartir texto copiado</translation>
    </message>
    <message>
        <source>What is copied on one can be pasted on the other.</source>
        <translation>Lo que se copia en uno se puede pegar en el otro.</translation>
    </message>
    <message>
        <source>Play the Mac's sound</source>
        <translation>Reproducir el sonido del Mac</translation>
    </message>
    <message>
        <source>Off: no device gets the Mac's sound, whatever its own setting.</source>
        <translation>Desactivado: ningún dispositivo recibe el sonido del Mac, sea cual sea su propio ajuste.</translation>
    </message>
    <message>
        <source>When the Last Device Leaves</source>
        <translation>Cuando se va el último dispositivo</translation>
    </message>
    <message>
        <source>Lock the Mac</source>
        <translation>Bloquear el Mac</translation>
    </message>
    <message>
        <source>20 seconds after the device left, so a connection that drops and comes straight back does not lock it.</source>
        <translation>20 segundos después de que se fue el dispositivo, para que una conexión que se corta y vuelve enseguida no lo bloquee.</translation>
    </message>
    <message>
        <source>Valid for %d:%02d</source>
        <translation>Válido durante %d:%02d</translation>
    </message>
    <message>
        <source>Making a code…</source>
        <translation>Creando un código…</translation>
    </message>
    <message>
        <source>Pick %@ in the app and enter this PIN.</source>
        <translation>Elige %@ en la app e introduce este PIN.</translation>
    </message>
    <message>
        <source>this Mac</source>
        <translation>este Mac</translation>
    </message>
    <message>
        <source>Copy Code</source>
        <translation>Copiar código</translation>
    </message>
    <message>
        <source>New Code</source>
        <translation>Código nuevo</translation>
    </message>
    <message>
        <source>The code works once and changes every 5 minutes.</source>
        <translation>El código sirve una vez y cambia cada 5 minutos.</translation>
    </message>
    <message>
        <source>On the Same Wi-Fi</source>
        <translation>En la misma red wifi</translation>
    </message>
    <message>
        <source>PIN</source>
        <translation>PIN</translation>
    </message>
    <message>
        <source>No App on an Android Device Yet?</source>
        <translation>¿Aún no tienes la app en un dispositivo Android?</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>Copiado</translation>
    </message>
    <message>
        <source>Copy Link</source>
        <translation>Copiar enlace</translation>
    </message>
    <message>
        <source>Open this in its browser</source>
        <translation>Abre esto en su navegador</translation>
    </message>
    <message>
        <source>No App on the Device Yet?</source>
        <translation>¿Aún no tienes la app en el dispositivo?</translation>
    </message>
    <message>
        <source>Get Halvek</source>
        <translation>Obtener Halvek</translation>
    </message>
    <message>
        <source>The app is called Halvek in the App Store (iPhone and iPad) and on Google Play (Android).</source>
        <translation>La app se llama Halvek en la App Store (iPhone y iPad) y en Google Play (Android).</translation>
    </message>
    <message>
        <source>left of the Mac</source>
        <translation>a la izquierda del Mac</translation>
    </message>
    <message>
        <source>above the Mac</source>
        <translation>encima del Mac</translation>
    </message>
    <message>
        <source>below the Mac</source>
        <translation>debajo del Mac</translation>
    </message>
    <message>
        <source>right of the Mac</source>
        <translation>a la derecha del Mac</translation>
    </message>
    <message>
        <source>Internet, through a relay</source>
        <translation>Internet, a través de un relé</translation>
    </message>
    <message>
        <source>Internet</source>
        <translation>Internet</translation>
    </message>
    <message>
        <source>This Wi-Fi</source>
        <translation>Esta red wifi</translation>
    </message>
    <message>
        <source>Since %@</source>
        <translation>Desde las %@</translation>
    </message>
    <message>
        <source>In the background</source>
        <translation>En segundo plano</translation>
    </message>
    <message>
        <source>In use</source>
        <translation>En uso</translation>
    </message>
    <message>
        <source>Extra screen, %@</source>
        <translation>Pantalla adicional, %@</translation>
    </message>
    <message>
        <source>Shows and controls the Mac's screen</source>
        <translation>Muestra y controla la pantalla del Mac</translation>
    </message>
    <message>
        <source>Trackpad and keyboard</source>
        <translation>Trackpad y teclado</translation>
    </message>
    <message>
        <source>Linked %@</source>
        <translation>Vinculado el %@</translation>
    </message>
    <message>
        <source>connected now</source>
        <translation>conectado ahora</translation>
    </message>
    <message>
        <source>last seen %@</source>
        <translation>visto por última vez %@</translation>
    </message>
    <message>
        <source>Linked Devices</source>
        <translation>Dispositivos vinculados</translation>
    </message>
    <message>
        <source>Link Another</source>
        <translation>Vincular otro</translation>
    </message>
    <message>
        <source>With the QR code or a link code</source>
        <translation>Con el código QR o un código de vinculación</translation>
    </message>
    <message>
        <source>Works on any network.</source>
        <translation>Funciona en cualquier red.</translation>
    </message>
    <message>
        <source>PIN for this Wi-Fi</source>
        <translation>PIN para esta red wifi</translation>
    </message>
    <message>
        <source>New PIN</source>
        <translation>PIN nuevo</translation>
    </message>
    <message>
        <source>Switched off</source>
        <translation>Desactivado</translation>
    </message>
    <message>
        <source>For a device on the same network. Devices that are linked keep working after a new PIN.</source>
        <translation>Para un dispositivo en la misma red. Los dispositivos vinculados siguen funcionando tras un PIN nuevo.</translation>
    </message>
    <message>
        <source>New devices link only with the QR code or link code (see Access).</source>
        <translation>Los dispositivos nuevos solo se vinculan con el código QR o el código de vinculación (ver Acceso).</translation>
    </message>
    <message>
        <source>No device is linked yet.</source>
        <translation>Aún no hay ningún dispositivo vinculado.</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Renombrar</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Rename Device</source>
        <translation>Renombrar dispositivo</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Remove %@?</source>
        <translation>¿Eliminar %@?</translation>
    </message>
    <message>
        <source>this device</source>
        <translation>este dispositivo</translation>
    </message>
    <message>
        <source>It can no longer connect to this Mac until it is linked again. If it is connected now, that connection ends.</source>
        <translation>Ya no podrá conectarse a este Mac hasta que se vincule de nuevo. Si está conectado ahora, esa conexión termina.</translation>
    </message>
    <message>
        <source>Version %@ is out. Download it, then drag Halvek to Applications to replace this one.</source>
        <translation>Ya salió la versión %@. Descárgala y arrastra Halvek a Aplicaciones para sustituir esta.</translation>
    </message>
    <message>
        <source>Halvek looks for a newer version twice a day and tells you when there is one.</source>
        <translation>Halvek busca una versión más reciente dos veces al día y te avisa cuando hay una.</translation>
    </message>
    <message>
        <source>This Mac</source>
        <translation>Este Mac</translation>
    </message>
    <message>
        <source>Start at login</source>
        <translation>Abrir al iniciar sesión</translation>
    </message>
    <message>
        <source>Show in the Dock</source>
        <translation>Mostrar en el Dock</translation>
    </message>
    <message>
        <source>Off: only the icon next to the clock.</source>
        <translation>Desactivado: solo el icono junto al reloj.</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>Automatic follows the language of this Mac. Halvek starts again to change it; connected devices come back by themselves.</source>
        <translation>Automático sigue el idioma de este Mac. Halvek se reinicia para cambiarlo; los dispositivos conectados vuelven solos.</translation>
    </message>
    <message>
        <source>Name shown on your devices</source>
        <translation>Nombre que ven tus dispositivos</translation>
    </message>
    <message>
        <source>Empty: the Mac's own name.</source>
        <translation>Vacío: el nombre propio del Mac.</translation>
    </message>
    <message>
        <source>Halvek for Mac</source>
        <translation>Halvek para Mac</translation>
    </message>
    <message>
        <source>Android App</source>
        <translation>App para Android</translation>
    </message>
    <message>
        <source>Addresses</source>
        <translation>Direcciones</translation>
    </message>
    <message>
        <source>For typing into the app by hand, when it does not find the Mac by itself.</source>
        <translation>Para escribirlas a mano en la app cuando no encuentra el Mac por sí sola.</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Ayuda</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Servidor</translation>
    </message>
    <message>
        <source>Log</source>
        <translation>Registro</translation>
    </message>
    <message>
        <source>Download %@</source>
        <translation>Descargar %@</translation>
    </message>
    <message>
        <source>Version %@</source>
        <translation>Versión %@</translation>
    </message>
    <message>
        <source>Android app, build %@</source>
        <translation>App para Android, compilación %@</translation>
    </message>
    <message>
        <source>Open this in the device's browser to install it: %@</source>
        <translation>Abre esto en el navegador del dispositivo para instalarla: %@</translation>
    </message>
    <message>
        <source>This Mac is not on a network.</source>
        <translation>Este Mac no está en ninguna red.</translation>
    </message>
    <message>
        <source>Needs Attention</source>
        <translation>Necesita atención</translation>
    </message>
    <message>
        <source>Halvek Is Running</source>
        <translation>Halvek está en marcha</translation>
    </message>
    <message>
        <source>Reachable on this Wi-Fi</source>
        <translation>Accesible en esta red wifi</translation>
    </message>
    <message>
        <source>Reachable on this Wi-Fi only</source>
        <translation>Accesible solo en esta red wifi</translation>
    </message>
    <message>
        <source>Reachable on this Wi-Fi and over the internet</source>
        <translation>Accesible en esta red wifi y por internet</translation>
    </message>
    <message>
        <source>Reachable on this Wi-Fi. The service that connects devices over the internet is not answering right now.</source>
        <translation>Accesible en esta red wifi. El servicio que conecta los dispositivos por internet no responde ahora mismo.</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Desconectar</translation>
    </message>
    <message>
        <source>Connected Now</source>
        <translation>Conectados ahora</translation>
    </message>
    <message>
        <source>In order</source>
        <translation>En orden</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Mostrar</translation>
    </message>
    <message>
        <source>Mouse, keyboard and screen are allowed</source>
        <translation>Ratón, teclado y pantalla están permitidos</translation>
    </message>
    <message>
        <source>macOS is still blocking something</source>
        <translation>macOS todavía bloquea algo</translation>
    </message>
    <message>
        <source>Open Halvek on a phone or tablet that is linked, or connect a new one.</source>
        <translation>Abre Halvek en un teléfono o tableta vinculados, o conecta uno nuevo.</translation>
    </message>
    <message>
        <source>What macOS Must Allow</source>
        <translation>Lo que macOS debe permitir</translation>
    </message>
    <message>
        <source>Switch on "Halvek" on that page of System Settings. If it is on there but still shows as missing here, switch it off and on again, then choose Restart Server under General.</source>
        <translation>Activa «Halvek» en esa página de Ajustes del Sistema. Si ahí está activado pero aquí aún falta, desactívalo y vuelve a activarlo, y luego elige Reiniciar servidor en General.</translation>
    </message>
    <message>
        <source>Allowed</source>
        <translation>Permitido</translation>
    </message>
    <message>
        <source>Not allowed</source>
        <translation>No permitido</translation>
    </message>
    <message>
        <source>Open System Settings</source>
        <translation>Abrir Ajustes del Sistema</translation>
    </message>
    <message>
        <source>The device stands %@</source>
        <translation>El dispositivo está %@</translation>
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
        <translation>Pantalla adicional</translation>
    </message>
    <message>
        <source>Sleep</source>
        <translation>Reposo</translation>
    </message>
    <message>
        <source>Keep the Mac awake while a device is in use</source>
        <translation>Mantener el Mac despierto mientras se usa un dispositivo</translation>
    </message>
    <message>
        <source>And its display on while a device shows the screen.</source>
        <translation>Y su pantalla encendida mientras un dispositivo muestra la pantalla.</translation>
    </message>
    <message>
        <source>Stay reachable</source>
        <translation>Seguir accesible</translation>
    </message>
    <message>
        <source>On power, the Mac does not go to sleep, so it can be reached from away at any time. A MacBook with its lid closed still sleeps unless a display is attached.</source>
        <translation>Con corriente, el Mac no entra en reposo y se puede acceder a él desde fuera en cualquier momento. Un MacBook con la tapa cerrada sigue durmiendo salvo que tenga una pantalla conectada.</translation>
    </message>
    <message>
        <source>Wake the display when a device connects</source>
        <translation>Activar la pantalla cuando se conecte un dispositivo</translation>
    </message>
    <message>
        <source>No device is in use as an extra screen right now. On the device, open the Second Screen tab. After that you choose here where it stands.</source>
        <translation>Ahora mismo ningún dispositivo se usa como pantalla adicional. En el dispositivo, abre la pestaña Segunda pantalla. Después eliges aquí dónde está.</translation>
    </message>
    <message>
        <source>%@ stands</source>
        <translation>%@ está</translation>
    </message>
    <message>
        <source>The pointer leaves the Mac's screen on that side to reach the device. The device remembers it.</source>
        <translation>El puntero sale de la pantalla del Mac por ese lado para llegar al dispositivo. El dispositivo lo recuerda.</translation>
    </message>
    <message>
        <source>That did not work</source>
        <translation>No ha funcionado</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Set Up Halvek</source>
        <translation>Configurar Halvek</translation>
    </message>
    <message>
        <source>macOS asks for your permission twice before a phone or tablet can use this Mac. Each takes a few seconds, and you only do it once.</source>
        <translation>macOS pide tu permiso dos veces antes de que un teléfono o una tableta pueda usar este Mac. Cada vez tarda unos segundos y solo lo haces una vez.</translation>
    </message>
    <message>
        <source>Set Up Later</source>
        <translation>Configurar más tarde</translation>
    </message>
    <message>
        <source>Until both are allowed, a device shows no picture or cannot click and type. You find them again under Permissions.</source>
        <translation>Mientras no estén permitidos los dos, un dispositivo no muestra imagen o no puede hacer clic ni escribir. Los encuentras de nuevo en Permisos.</translation>
    </message>
    <message>
        <source>Lets your device move the pointer and type on this Mac.</source>
        <translation>Permite que tu dispositivo mueva el puntero y escriba en este Mac.</translation>
    </message>
    <message>
        <source>Lets your device show this Mac's screen and play its sound.</source>
        <translation>Permite que tu dispositivo muestre la pantalla de este Mac y reproduzca su sonido.</translation>
    </message>
    <message>
        <source>Switched on in System Settings? macOS only tells an app after it was opened again.</source>
        <translation>¿Lo activaste en Ajustes del Sistema? macOS solo se lo dice a una app después de volver a abrirla.</translation>
    </message>
    <message>
        <source>Lets your device show this Mac's screen and play its sound. macOS may offer "Quit &amp; Reopen" afterwards: choose that.</source>
        <translation>Permite que tu dispositivo muestre la pantalla de este Mac y reproduzca su sonido. Puede que macOS ofrezca después «Salir y volver a abrir»: elige eso.</translation>
    </message>
    <message>
        <source>Reopen Halvek</source>
        <translation>Volver a abrir Halvek</translation>
    </message>
    <message>
        <source>Allow…</source>
        <translation>Permitir…</translation>
    </message>
    <message>
        <source>This Mac is ready. Link your phone or tablet with the QR code or the PIN.</source>
        <translation>Este Mac está listo. Vincula tu teléfono o tableta con el código QR o el PIN.</translation>
    </message>
    <message>
        <source>When both are allowed: link your phone or tablet with the QR code or the PIN.</source>
        <translation>Cuando los dos estén permitidos: vincula tu teléfono o tableta con el código QR o el PIN.</translation>
    </message>
    <message>
        <source>Both ways</source>
        <translation>En ambos sentidos</translation>
    </message>
    <message>
        <source>Mac to device only</source>
        <translation>Solo del Mac al dispositivo</translation>
    </message>
    <message>
        <source>Device to Mac only</source>
        <translation>Solo del dispositivo al Mac</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Desactivado</translation>
    </message>
    <message>
        <source>Never</source>
        <translation>Nunca</translation>
    </message>
    <message>
        <source>After a connection over the internet</source>
        <translation>Tras una conexión por internet</translation>
    </message>
    <message>
        <source>Always</source>
        <translation>Siempre</translation>
    </message>
    <message>
        <source>Left of the Mac</source>
        <translation>A la izquierda del Mac</translation>
    </message>
    <message>
        <source>Right of the Mac</source>
        <translation>A la derecha del Mac</translation>
    </message>
    <message>
        <source>Above the Mac</source>
        <translation>Encima del Mac</translation>
    </message>
    <message>
        <source>Below the Mac</source>
        <translation>Debajo del Mac</translation>
    </message>
    <message>
        <source>Accessibility</source>
        <translation>Accesibilidad</translation>
    </message>
    <message>
        <source>Screen &amp; System Audio Recording</source>
        <translation>Grabación de pantalla y audio del sistema</translation>
    </message>
    <message>
        <source>Lets a device move the pointer and type.</source>
        <translation>Permite que un dispositivo mueva el puntero y escriba.</translation>
    </message>
    <message>
        <source>Lets a device show the Mac's screen and play its sound.</source>
        <translation>Permite que un dispositivo muestre la pantalla del Mac y reproduzca su sonido.</translation>
    </message>
    <message>
        <source>macOS does not let Halvek show notifications. Allow it under System Settings → Notifications, then switch this on again.</source>
        <translation>macOS no deja que Halvek muestre notificaciones. Permítelas en Ajustes del Sistema → Notificaciones y vuelve a activar esto.</translation>
    </message>
    <message>
        <source>Open **Halvek** on your phone or tablet.</source>
        <translation>Abre **Halvek** en tu teléfono o tableta.</translation>
    </message>
    <message>
        <source>Tap **Scan QR Code** and point it at this code, or type the code in the field below it.</source>
        <translation>Toca **Escanear código QR** y apunta a este código, o escribe el código en el campo de debajo.</translation>
    </message>
    <message>
        <source>Done. The device stays linked: on this Wi-Fi it connects directly, elsewhere over the internet.</source>
        <translation>Listo. El dispositivo queda vinculado: en esta red wifi se conecta directamente, en otros lugares por internet.</translation>
    </message>
    <message>
        <source>A notification on this computer.</source>
        <translation>Una notificación en este ordenador.</translation>
    </message>
    <message>
        <source>A phone or tablet needs two things of this computer: the pointer and keyboard, and a view of the screen. This desktop gives both to Halvek without asking you.</source>
        <translation>Un teléfono o una tableta necesita dos cosas de este ordenador: el puntero y el teclado, y la vista de la pantalla. Este escritorio da ambas a Halvek sin preguntarte.</translation>
    </message>
    <message>
        <source>Above this computer</source>
        <translation>Encima de este ordenador</translation>
    </message>
    <message>
        <source>Automatic follows the language of this computer. Halvek starts again to change it; connected devices come back by themselves.</source>
        <translation>Automático sigue el idioma de este ordenador. Halvek se reinicia para cambiarlo; los dispositivos conectados vuelven solos.</translation>
    </message>
    <message>
        <source>Below this computer</source>
        <translation>Debajo de este ordenador</translation>
    </message>
    <message>
        <source>Click to download it, then install it in place of this version.</source>
        <translation>Haz clic para descargarla y luego instálala en lugar de esta versión.</translation>
    </message>
    <message>
        <source>Computer</source>
        <translation>Ordenador</translation>
    </message>
    <message>
        <source>Computer to device only</source>
        <translation>Solo del ordenador al dispositivo</translation>
    </message>
    <message>
        <source>Device to computer only</source>
        <translation>Solo del dispositivo al ordenador</translation>
    </message>
    <message>
        <source>Empty: the computer's own name.</source>
        <translation>Vacío: el nombre propio del ordenador.</translation>
    </message>
    <message>
        <source>For typing into the app by hand, when it does not find the computer by itself.</source>
        <translation>Para escribir a mano en la app cuando no encuentra el ordenador por sí sola.</translation>
    </message>
    <message>
        <source>Halvek for Linux</source>
        <translation>Halvek para Linux</translation>
    </message>
    <message>
        <source>Halvek opens in its browser and links at once. Or type this address into the browser and enter the code or the PIN:</source>
        <translation>Halvek se abre en el navegador y se vincula al instante. O escribe esta dirección en el navegador e introduce el código o el PIN:</translation>
    </message>
    <message>
        <source>In a Browser</source>
        <translation>En un navegador</translation>
    </message>
    <message>
        <source>It can no longer connect to this computer until it is linked again. If it is connected now, that connection ends.</source>
        <translation>No podrá conectarse a este ordenador hasta que se vuelva a vincular. Si está conectado ahora, esa conexión termina.</translation>
    </message>
    <message>
        <source>Keep this computer awake while a device is in use</source>
        <translation>Mantener este ordenador despierto mientras se usa un dispositivo</translation>
    </message>
    <message>
        <source>Left of this computer</source>
        <translation>A la izquierda de este ordenador</translation>
    </message>
    <message>
        <source>Lets a device show this computer's screen and play its sound.</source>
        <translation>Permite que un dispositivo muestre la pantalla de este ordenador y reproduzca su sonido.</translation>
    </message>
    <message>
        <source>Lets your device move the pointer and type on this computer.</source>
        <translation>Permite que tu dispositivo mueva el puntero y escriba en este ordenador.</translation>
    </message>
    <message>
        <source>Lets your device show this computer's screen and play its sound.</source>
        <translation>Permite que tu dispositivo muestre la pantalla de este ordenador y reproduzca su sonido.</translation>
    </message>
    <message>
        <source>Lock this computer</source>
        <translation>Bloquear este ordenador</translation>
    </message>
    <message>
        <source>Mouse and keyboard are blocked: this desktop does not let Halvek control them. The log tells why; then choose Restart Server.</source>
        <translation>El ratón y el teclado están bloqueados: este escritorio no deja que Halvek los controle. El registro dice por qué; luego elige Reiniciar servidor.</translation>
    </message>
    <message>
        <source>Node.js was not found on this computer.</source>
        <translation>No se encontró Node.js en este ordenador.</translation>
    </message>
    <message>
        <source>Not allowed on this desktop right now. The log tells why.</source>
        <translation>No permitido en este escritorio ahora mismo. El registro dice por qué.</translation>
    </message>
    <message>
        <source>Off: no device gets this computer's sound, whatever its own setting.</source>
        <translation>Desactivado: ningún dispositivo recibe el sonido de este ordenador, sea cual sea su ajuste.</translation>
    </message>
    <message>
        <source>Off: only the icon in the panel.</source>
        <translation>Desactivado: solo el icono en el panel.</translation>
    </message>
    <message>
        <source>Off: only with the QR code or link code that this computer shows.</source>
        <translation>Desactivado: solo con el código QR o el código de vinculación que muestra este ordenador.</translation>
    </message>
    <message>
        <source>On this desktop every program may move the pointer, type and see the screen, so there is nothing to switch on. If one still shows as not allowed here, choose Restart Server under General.</source>
        <translation>En este escritorio cualquier programa puede mover el puntero, escribir y ver la pantalla, así que no hay nada que activar. Si alguno sigue como no permitido aquí, elige Reiniciar servidor en General.</translation>
    </message>
    <message>
        <source>Play this computer's sound</source>
        <translation>Reproducir el sonido de este ordenador</translation>
    </message>
    <message>
        <source>Pointer and Keyboard</source>
        <translation>Puntero y teclado</translation>
    </message>
    <message>
        <source>QR code</source>
        <translation>Código QR</translation>
    </message>
    <message>
        <source>QR code for the browser</source>
        <translation>Código QR para el navegador</translation>
    </message>
    <message>
        <source>Reach this computer over the internet</source>
        <translation>Acceder a este ordenador por internet</translation>
    </message>
    <message>
        <source>Right of this computer</source>
        <translation>A la derecha de este ordenador</translation>
    </message>
    <message>
        <source>Scan this with the phone or tablet's camera</source>
        <translation>Escanea esto con la cámara del teléfono o la tableta</translation>
    </message>
    <message>
        <source>Screen and Sound</source>
        <translation>Pantalla y sonido</translation>
    </message>
    <message>
        <source>Show in the Taskbar</source>
        <translation>Mostrar en la barra de tareas</translation>
    </message>
    <message>
        <source>Shows and controls this computer's screen</source>
        <translation>Muestra y controla la pantalla de este ordenador</translation>
    </message>
    <message>
        <source>Switched on in the desktop's settings? Some desktops only tell a program after it was opened again.</source>
        <translation>¿Activado en los ajustes del escritorio? Algunos escritorios solo se lo dicen a un programa después de volver a abrirlo.</translation>
    </message>
    <message>
        <source>The pointer leaves this computer's screen on that side to reach the device. The device remembers it.</source>
        <translation>El puntero sale de la pantalla de este ordenador por ese lado para llegar al dispositivo. El dispositivo lo recuerda.</translation>
    </message>
    <message>
        <source>This Computer</source>
        <translation>Este ordenador</translation>
    </message>
    <message>
        <source>This computer does not go to sleep, so it can be reached from away at any time. A laptop still sleeps when its lid is closed.</source>
        <translation>Este ordenador no entra en reposo, así que se puede alcanzar desde fuera en cualquier momento. Un portátil se duerme igualmente al cerrar la tapa.</translation>
    </message>
    <message>
        <source>This computer is not on a network.</source>
        <translation>Este ordenador no está en ninguna red.</translation>
    </message>
    <message>
        <source>This computer is ready. Link your phone or tablet with the QR code or the PIN.</source>
        <translation>Este ordenador está listo. Vincula tu teléfono o tableta con el código QR o el PIN.</translation>
    </message>
    <message>
        <source>This desktop does not let Halvek show notifications. Allow them in the desktop's settings, then switch this on again.</source>
        <translation>Este escritorio no deja que Halvek muestre notificaciones. Permítelas en los ajustes del escritorio y vuelve a activar esto.</translation>
    </message>
    <message>
        <source>This desktop is still blocking something</source>
        <translation>Este escritorio aún bloquea algo</translation>
    </message>
    <message>
        <source>Version %@ is out. Download it and install it in place of this one.</source>
        <translation>Ya está la versión %@. Descárgala e instálala en lugar de esta.</translation>
    </message>
    <message>
        <source>What This Desktop Allows</source>
        <translation>Lo que permite este escritorio</translation>
    </message>
    <message>
        <source>You can also add Halvek yourself to the programs that start at login, in the desktop's settings.</source>
        <translation>También puedes añadir Halvek tú mismo a los programas que se abren al iniciar sesión, en los ajustes del escritorio.</translation>
    </message>
    <message>
        <source>above this computer</source>
        <translation>encima de este ordenador</translation>
    </message>
    <message>
        <source>below this computer</source>
        <translation>debajo de este ordenador</translation>
    </message>
    <message>
        <source>left of this computer</source>
        <translation>a la izquierda de este ordenador</translation>
    </message>
    <message>
        <source>right of this computer</source>
        <translation>a la derecha de este ordenador</translation>
    </message>
    <message>
        <source>this computer</source>
        <translation>este ordenador</translation>
    </message>
    <message>
        <source>A device needs a name.</source>
        <translation>Un dispositivo necesita un nombre.</translation>
    </message>
    <message>
        <source>A name may have at most 63 characters.</source>
        <translation>Un nombre puede tener como máximo 63 caracteres.</translation>
    </message>
    <message>
        <source>A name must be one line of text.</source>
        <translation>Un nombre debe ser una sola línea de texto.</translation>
    </message>
    <message>
        <source>This device is no longer linked.</source>
        <translation>Este dispositivo ya no está vinculado.</translation>
    </message>
    <message>
        <source>This device is no longer connected.</source>
        <translation>Este dispositivo ya no está conectado.</translation>
    </message>
    <message>
        <source>The PIN is fixed in the server's configuration.</source>
        <translation>El PIN está fijado en la configuración del servidor.</translation>
    </message>
    <message>
        <source>Rendezvous address</source>
        <translation>Dirección del punto de encuentro</translation>
    </message>
    <message>
        <source>The service that connects devices over the internet, such as https://rendezvous.example.org. Empty: none.</source>
        <translation>El servicio que conecta los dispositivos por internet, como https://rendezvous.example.org. Vacío: ninguno.</translation>
    </message>
    <message>
        <source>Privacy</source>
        <translation>Privacidad</translation>
    </message>
    <message>
        <source>Hide the Mac's screen while a device shows it</source>
        <translation>Ocultar la pantalla del Mac mientras un dispositivo la muestra</translation>
    </message>
    <message>
        <source>Hide this computer's screen while a device shows it</source>
        <translation>Ocultar la pantalla de este ordenador mientras un dispositivo la muestra</translation>
    </message>
    <message>
        <source>Its displays go black for people nearby; the device still shows the desktop. A device can also ask for it.</source>
        <translation>Sus pantallas se ponen negras para quien esté cerca; el dispositivo sigue mostrando el escritorio. Un dispositivo también puede pedirlo.</translation>
    </message>
</context>
</TS>
