<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
<context>
    <name>Halvek</name>
    <message>
        <source>Halvek</source>
        <translation>Halvek</translation>
    </message>
    <message>
        <source>Halvek is running</source>
        <translation>Halvek は実行中です</translation>
    </message>
    <message>
        <source>Halvek is starting…</source>
        <translation>Halvek を起動しています…</translation>
    </message>
    <message>
        <source>Halvek needs attention</source>
        <translation>Halvek の確認が必要です</translation>
    </message>
    <message>
        <source>Connected: %@</source>
        <translation>接続中: %@</translation>
    </message>
    <message>
        <source>No device connected</source>
        <translation>接続中のデバイスはありません</translation>
    </message>
    <message>
        <source>Download Halvek %@…</source>
        <translation>Halvek %@ をダウンロード…</translation>
    </message>
    <message>
        <source>Connect a Device…</source>
        <translation>デバイスを接続…</translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation>設定…</translation>
    </message>
    <message>
        <source>Start Server</source>
        <translation>サーバを起動</translation>
    </message>
    <message>
        <source>Restart Server</source>
        <translation>サーバを再起動</translation>
    </message>
    <message>
        <source>Show Log</source>
        <translation>ログを表示</translation>
    </message>
    <message>
        <source>Quit Halvek</source>
        <translation>Halvek を終了</translation>
    </message>
    <message>
        <source>About Halvek</source>
        <translation>Halvek について</translation>
    </message>
    <message>
        <source>Hide Halvek</source>
        <translation>Halvek を隠す</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>編集</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>カット</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>コピー</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>ペースト</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>すべてを選択</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>ウインドウ</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>しまう</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>Linking with the PIN is paused</source>
        <translation>PIN によるリンクは一時停止中です</translation>
    </message>
    <message>
        <source>Wrong PINs were tried on this computer. Linking with a link code or the QR code still works. Renew the PIN to link with the PIN again.</source>
        <translation>このコンピュータで間違った PIN が試されました。リンクコードや QR コードでのリンクは引き続き使えます。PIN でもう一度リンクするには PIN を新しくしてください。</translation>
    </message>
    <message>
        <source>Device connected</source>
        <translation>デバイスが接続されました</translation>
    </message>
    <message>
        <source>%@, over the internet</source>
        <translation>%@、インターネット経由</translation>
    </message>
    <message>
        <source>%@, on this Wi-Fi</source>
        <translation>%@、このWi-Fi経由</translation>
    </message>
    <message>
        <source>Halvek %@ is available</source>
        <translation>Halvek %@ が利用できます</translation>
    </message>
    <message>
        <source>Click to download it. Then drag Halvek to Applications to replace this version.</source>
        <translation>クリックしてダウンロードします。その後 Halvek を「アプリケーション」にドラッグして、このバージョンと置き換えてください。</translation>
    </message>
    <message>
        <source>Linked with %@</source>
        <translation>%@ とリンクしました</translation>
    </message>
    <message>
        <source>The server is not answering.</source>
        <translation>サーバが応答しません。</translation>
    </message>
    <message>
        <source>No code right now.</source>
        <translation>現在コードはありません。</translation>
    </message>
    <message>
        <source>Could not start the server: %@</source>
        <translation>サーバを起動できませんでした: %@</translation>
    </message>
    <message>
        <source>Could not change Start at Login</source>
        <translation>「ログイン時に開く」を変更できませんでした</translation>
    </message>
    <message>
        <source>You can also add Halvek yourself under System Settings → General → Login Items.</source>
        <translation>システム設定 → 一般 → ログイン項目 で Halvek を自分で追加することもできます。</translation>
    </message>
    <message>
        <source>This copy of Halvek is damaged. Download it again.</source>
        <translation>この Halvek は破損しています。もう一度ダウンロードしてください。</translation>
    </message>
    <message>
        <source>This copy of Halvek is incomplete. Build it again with: npm run app</source>
        <translation>この Halvek は不完全です。次のコマンドでもう一度ビルドしてください: npm run app</translation>
    </message>
    <message>
        <source>The Halvek folder was moved or deleted. Build the app again with: npm run app</source>
        <translation>Halvek フォルダが移動または削除されました。次のコマンドでアプリをもう一度ビルドしてください: npm run app</translation>
    </message>
    <message>
        <source>Node.js was not found on this Mac.</source>
        <translation>この Mac で Node.js が見つかりませんでした。</translation>
    </message>
    <message>
        <source>Mouse and keyboard are blocked. Allow Halvek under System Settings → Privacy &amp; Security → Accessibility.</source>
        <translation>マウスとキーボードがブロックされています。システム設定 → プライバシーとセキュリティ → アクセシビリティ で Halvek を許可してください。</translation>
    </message>
    <message>
        <source>The server stopped unexpectedly. See the log for details.</source>
        <translation>サーバが予期せず停止しました。詳しくはログを参照してください。</translation>
    </message>
    <message>
        <source>Another copy of Halvek, or another program, is using the network port Halvek needs. Quit that one, then choose Restart Server.</source>
        <translation>別の Halvek、または別のプログラムが Halvek に必要なネットワークポートを使用しています。そちらを終了してから「サーバを再起動」を選んでください。</translation>
    </message>
    <message>
        <source>Halvek is already running somewhere else (for example in a terminal). Stop that one first.</source>
        <translation>Halvek はすでに別の場所 (ターミナルなど) で実行中です。先にそちらを停止してください。</translation>
    </message>
    <message>
        <source>Port %@ is in use by another program, so devices cannot reach Halvek. Quit that program, or start Halvek with another port, for example: PORT=%@ halvek</source>
        <translation>ポート %@ は別のプログラムが使用しているため、デバイスから Halvek に接続できません。そのプログラムを終了するか、別のポートで Halvek を起動してください。例: PORT=%@ halvek</translation>
    </message>
    <message>
        <source>Port %@ is in use by another program, so devices cannot reach Halvek. Quit that program, or start Halvek with another port, for example: PORT=%@ ./scripts/run</source>
        <translation>ポート %@ は別のプログラムが使用しているため、デバイスから Halvek に接続できません。そのプログラムを終了するか、別のポートで Halvek を起動してください。例: PORT=%@ ./scripts/run</translation>
    </message>
    <message>
        <source>Open the camera on your phone or tablet.</source>
        <translation>電話やタブレットでカメラを開きます。</translation>
    </message>
    <message>
        <source>Point it at the code under **In a Browser** and open the link it shows: Halvek opens in the browser and links. Or type the address shown there into the browser, then the code.</source>
        <translation>**ブラウザで**の下のコードにカメラを向け、表示されたリンクを開きます。Halvek がブラウザで開いてリンクされます。または、そこに表示されたアドレスをブラウザに入力し、コードを入力します。</translation>
    </message>
    <message>
        <source>Needs attention</source>
        <translation>確認が必要です</translation>
    </message>
    <message>
        <source>Running</source>
        <translation>実行中</translation>
    </message>
    <message>
        <source>Starting…</source>
        <translation>起動中…</translation>
    </message>
    <message>
        <source>1 device connected</source>
        <translation>1 台のデバイスが接続中</translation>
    </message>
    <message>
        <source>%d devices connected</source>
        <translation>%d 台のデバイスが接続中</translation>
    </message>
    <message>
        <source>%d:%02d</source>
        <translation>%d:%02d</translation>
    </message>
    <message>
        <source>Overview</source>
        <translation>概要</translation>
    </message>
    <message>
        <source>Connect a Device</source>
        <translation>デバイスを接続</translation>
    </message>
    <message>
        <source>Devices</source>
        <translation>デバイス</translation>
    </message>
    <message>
        <source>Access</source>
        <translation>アクセス</translation>
    </message>
    <message>
        <source>Screen and Sleep</source>
        <translation>画面とスリープ</translation>
    </message>
    <message>
        <source>Permissions</source>
        <translation>アクセス許可</translation>
    </message>
    <message>
        <source>General</source>
        <translation>一般</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>自動</translation>
    </message>
    <message>
        <source>Who May Connect</source>
        <translation>接続できるデバイス</translation>
    </message>
    <message>
        <source>Reach this Mac over the internet</source>
        <translation>インターネット経由でこのMacに接続</translation>
    </message>
    <message>
        <source>Off: devices connect only on the same Wi-Fi. Changing this restarts the server; connected devices come back by themselves.</source>
        <translation>オフ：デバイスは同じWi-Fiでのみ接続します。変更するとサーバが再起動します。接続中のデバイスは自動で戻ります。</translation>
    </message>
    <message>
        <source>New devices may link with the PIN</source>
        <translation>新しいデバイスはPINでリンクできる</translation>
    </message>
    <message>
        <source>Off: only with the QR code or link code that this Mac shows.</source>
        <translation>オフ：このMacに表示されるQRコードまたはリンクコードでのみリンクできます。</translation>
    </message>
    <message>
        <source>Tell me when a device connects</source>
        <translation>デバイスが接続したら知らせる</translation>
    </message>
    <message>
        <source>A notification on this Mac.</source>
        <translation>このMacに通知します。</translation>
    </message>
    <message>
        <source>What a Device May Do</source>
        <translation>デバイスにできること</translation>
    </message>
    <message>
        <source>Share copied text</source>
        <translation>コピーしたテキストを共有</translation>
    </message>
    <message>
        <source>What is copied on one can be pasted on the other.</source>
        <translation>一方でコピーしたものをもう一方でペーストできます。</translation>
    </message>
    <message>
        <source>Play the Mac's sound</source>
        <translation>Macのサウンドを再生</translation>
    </message>
    <message>
        <source>Off: no device gets the Mac's sound, whatever its own setting.</source>
        <translation>オフ：デバイス側の設定にかかわらず、どのデバイスにもMacのサウンドは届きません。</translation>
    </message>
    <message>
        <source>When the Last Device Leaves</source>
        <translation>最後のデバイスが離れたとき</translation>
    </message>
    <message>
        <source>Lock the Mac</source>
        <translation>Macをロック</translation>
    </message>
    <message>
        <source>20 seconds after the device left, so a connection that drops and comes straight back does not lock it.</source>
        <translation>デバイスが離れて20秒後。切れてすぐ戻る接続ではロックされません。</translation>
    </message>
    <message>
        <source>Valid for %d:%02d</source>
        <translation>有効期限 %d:%02d</translation>
    </message>
    <message>
        <source>Making a code…</source>
        <translation>コードを作成中…</translation>
    </message>
    <message>
        <source>Pick %@ in the app and enter this PIN.</source>
        <translation>アプリで%@を選び、このPINを入力します。</translation>
    </message>
    <message>
        <source>this Mac</source>
        <translation>このMac</translation>
    </message>
    <message>
        <source>Copy Code</source>
        <translation>コードをコピー</translation>
    </message>
    <message>
        <source>New Code</source>
        <translation>新しいコード</translation>
    </message>
    <message>
        <source>The code works once and changes every 5 minutes.</source>
        <translation>コードは1回だけ使え、5分ごとに変わります。</translation>
    </message>
    <message>
        <source>On the Same Wi-Fi</source>
        <translation>同じWi-Fiで</translation>
    </message>
    <message>
        <source>PIN</source>
        <translation>PIN</translation>
    </message>
    <message>
        <source>No App on an Android Device Yet?</source>
        <translation>Androidデバイスにまだアプリがない場合</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>コピーしました</translation>
    </message>
    <message>
        <source>Copy Link</source>
        <translation>リンクをコピー</translation>
    </message>
    <message>
        <source>Open this in its browser</source>
        <translation>デバイスのブラウザでこれを開きます</translation>
    </message>
    <message>
        <source>No App on the Device Yet?</source>
        <translation>デバイスにまだアプリがない場合</translation>
    </message>
    <message>
        <source>Get Halvek</source>
        <translation>Halvekを入手</translation>
    </message>
    <message>
        <source>The app is called Halvek in the App Store (iPhone and iPad) and on Google Play (Android).</source>
        <translation>アプリの名前はHalvekです。App Store（iPhoneとiPad）とGoogle Play（Android）にあります。</translation>
    </message>
    <message>
        <source>left of the Mac</source>
        <translation>Macの左</translation>
    </message>
    <message>
        <source>above the Mac</source>
        <translation>Macの上</translation>
    </message>
    <message>
        <source>below the Mac</source>
        <translation>Macの下</translation>
    </message>
    <message>
        <source>right of the Mac</source>
        <translation>Macの右</translation>
    </message>
    <message>
        <source>Internet, through a relay</source>
        <translation>インターネット（リレー経由）</translation>
    </message>
    <message>
        <source>Internet</source>
        <translation>インターネット</translation>
    </message>
    <message>
        <source>This Wi-Fi</source>
        <translation>このWi-Fi</translation>
    </message>
    <message>
        <source>Since %@</source>
        <translation>%@から</translation>
    </message>
    <message>
        <source>In the background</source>
        <translation>バックグラウンド</translation>
    </message>
    <message>
        <source>In use</source>
        <translation>使用中</translation>
    </message>
    <message>
        <source>Extra screen, %@</source>
        <translation>追加の画面、%@</translation>
    </message>
    <message>
        <source>Shows and controls the Mac's screen</source>
        <translation>Macの画面を表示して操作</translation>
    </message>
    <message>
        <source>Trackpad and keyboard</source>
        <translation>トラックパッドとキーボード</translation>
    </message>
    <message>
        <source>Linked %@</source>
        <translation>%@にリンク</translation>
    </message>
    <message>
        <source>connected now</source>
        <translation>接続中</translation>
    </message>
    <message>
        <source>last seen %@</source>
        <translation>最後の接続：%@</translation>
    </message>
    <message>
        <source>Linked Devices</source>
        <translation>リンク済みのデバイス</translation>
    </message>
    <message>
        <source>Link Another</source>
        <translation>別のデバイスをリンク</translation>
    </message>
    <message>
        <source>With the QR code or a link code</source>
        <translation>QRコードまたはリンクコードで</translation>
    </message>
    <message>
        <source>Works on any network.</source>
        <translation>どのネットワークでも使えます。</translation>
    </message>
    <message>
        <source>PIN for this Wi-Fi</source>
        <translation>このWi-FiのPIN</translation>
    </message>
    <message>
        <source>New PIN</source>
        <translation>新しいPIN</translation>
    </message>
    <message>
        <source>Switched off</source>
        <translation>オフ</translation>
    </message>
    <message>
        <source>For a device on the same network. Devices that are linked keep working after a new PIN.</source>
        <translation>同じネットワークのデバイス用です。リンク済みのデバイスは新しいPINの後も使えます。</translation>
    </message>
    <message>
        <source>New devices link only with the QR code or link code (see Access).</source>
        <translation>新しいデバイスはQRコードまたはリンクコードでのみリンクできます（「アクセス」を参照）。</translation>
    </message>
    <message>
        <source>No device is linked yet.</source>
        <translation>リンク済みのデバイスはまだありません。</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>名前を変更</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Rename Device</source>
        <translation>デバイス名を変更</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名前</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Remove %@?</source>
        <translation>%@を削除しますか？</translation>
    </message>
    <message>
        <source>this device</source>
        <translation>このデバイス</translation>
    </message>
    <message>
        <source>It can no longer connect to this Mac until it is linked again. If it is connected now, that connection ends.</source>
        <translation>再びリンクするまで、このMacに接続できなくなります。いま接続中なら、その接続は終了します。</translation>
    </message>
    <message>
        <source>Version %@ is out. Download it, then drag Halvek to Applications to replace this one.</source>
        <translation>バージョン%@が公開されました。ダウンロードしてから、Halvekを「アプリケーション」にドラッグしてこのバージョンと置き換えてください。</translation>
    </message>
    <message>
        <source>Halvek looks for a newer version twice a day and tells you when there is one.</source>
        <translation>Halvekは1日に2回新しいバージョンを確認し、見つかればお知らせします。</translation>
    </message>
    <message>
        <source>This Mac</source>
        <translation>このMac</translation>
    </message>
    <message>
        <source>Start at login</source>
        <translation>ログイン時に起動</translation>
    </message>
    <message>
        <source>Show in the Dock</source>
        <translation>Dockに表示</translation>
    </message>
    <message>
        <source>Off: only the icon next to the clock.</source>
        <translation>オフ：時計の横のアイコンのみ。</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>言語</translation>
    </message>
    <message>
        <source>Automatic follows the language of this Mac. Halvek starts again to change it; connected devices come back by themselves.</source>
        <translation>「自動」はこのMacの言語に従います。変更するとHalvekが再起動します。接続中のデバイスは自動で戻ります。</translation>
    </message>
    <message>
        <source>Name shown on your devices</source>
        <translation>デバイスに表示される名前</translation>
    </message>
    <message>
        <source>Empty: the Mac's own name.</source>
        <translation>空欄：Mac自体の名前。</translation>
    </message>
    <message>
        <source>Halvek for Mac</source>
        <translation>Halvek for Mac</translation>
    </message>
    <message>
        <source>Android App</source>
        <translation>Androidアプリ</translation>
    </message>
    <message>
        <source>Addresses</source>
        <translation>アドレス</translation>
    </message>
    <message>
        <source>For typing into the app by hand, when it does not find the Mac by itself.</source>
        <translation>アプリがMacを自動で見つけられないときに手入力するためのものです。</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>ヘルプ</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>サーバ</translation>
    </message>
    <message>
        <source>Log</source>
        <translation>ログ</translation>
    </message>
    <message>
        <source>Download %@</source>
        <translation>%@をダウンロード</translation>
    </message>
    <message>
        <source>Version %@</source>
        <translation>バージョン%@</translation>
    </message>
    <message>
        <source>Android app, build %@</source>
        <translation>Androidアプリ、ビルド%@</translation>
    </message>
    <message>
        <source>Open this in the device's browser to install it: %@</source>
        <translation>デバイスのブラウザでこれを開いてインストールします：%@</translation>
    </message>
    <message>
        <source>This Mac is not on a network.</source>
        <translation>このMacはネットワークに接続されていません。</translation>
    </message>
    <message>
        <source>Needs Attention</source>
        <translation>要確認</translation>
    </message>
    <message>
        <source>Halvek Is Running</source>
        <translation>Halvekは実行中です</translation>
    </message>
    <message>
        <source>Reachable on this Wi-Fi</source>
        <translation>このWi-Fiで接続可能</translation>
    </message>
    <message>
        <source>Reachable on this Wi-Fi only</source>
        <translation>このWi-Fiでのみ接続可能</translation>
    </message>
    <message>
        <source>Reachable on this Wi-Fi and over the internet</source>
        <translation>このWi-Fiとインターネットで接続可能</translation>
    </message>
    <message>
        <source>Reachable on this Wi-Fi. The service that connects devices over the internet is not answering right now.</source>
        <translation>このWi-Fiで接続可能。インターネット経由でデバイスをつなぐサービスがいま応答していません。</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>接続解除</translation>
    </message>
    <message>
        <source>Connected Now</source>
        <translation>現在の接続</translation>
    </message>
    <message>
        <source>In order</source>
        <translation>問題なし</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>表示</translation>
    </message>
    <message>
        <source>Mouse, keyboard and screen are allowed</source>
        <translation>マウス、キーボード、画面が許可されています</translation>
    </message>
    <message>
        <source>macOS is still blocking something</source>
        <translation>macOSがまだ何かをブロックしています</translation>
    </message>
    <message>
        <source>Open Halvek on a phone or tablet that is linked, or connect a new one.</source>
        <translation>リンク済みの電話やタブレットでHalvekを開くか、新しいデバイスを接続してください。</translation>
    </message>
    <message>
        <source>What macOS Must Allow</source>
        <translation>macOSで許可が必要なもの</translation>
    </message>
    <message>
        <source>Switch on "Halvek" on that page of System Settings. If it is on there but still shows as missing here, switch it off and on again, then choose Restart Server under General.</source>
        <translation>システム設定のそのページで「Halvek」をオンにしてください。オンなのにここで足りないと表示される場合は、いったんオフにして再びオンにし、「一般」の「サーバを再起動」を選んでください。</translation>
    </message>
    <message>
        <source>Allowed</source>
        <translation>許可済み</translation>
    </message>
    <message>
        <source>Not allowed</source>
        <translation>未許可</translation>
    </message>
    <message>
        <source>Open System Settings</source>
        <translation>システム設定を開く</translation>
    </message>
    <message>
        <source>The device stands %@</source>
        <translation>デバイスの位置：%@</translation>
    </message>
    <message>
        <source>Mac</source>
        <translation>Mac</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>デバイス</translation>
    </message>
    <message>
        <source>Extra Screen</source>
        <translation>追加の画面</translation>
    </message>
    <message>
        <source>Sleep</source>
        <translation>スリープ</translation>
    </message>
    <message>
        <source>Keep the Mac awake while a device is in use</source>
        <translation>デバイスの使用中はMacをスリープさせない</translation>
    </message>
    <message>
        <source>And its display on while a device shows the screen.</source>
        <translation>デバイスが画面を表示している間はディスプレイもオンのままにします。</translation>
    </message>
    <message>
        <source>Stay reachable</source>
        <translation>接続可能な状態を保つ</translation>
    </message>
    <message>
        <source>On power, the Mac does not go to sleep, so it can be reached from away at any time. A MacBook with its lid closed still sleeps unless a display is attached.</source>
        <translation>電源接続時はMacがスリープせず、いつでも外出先から接続できます。蓋を閉じたMacBookは、ディスプレイが接続されていない限りスリープします。</translation>
    </message>
    <message>
        <source>Wake the display when a device connects</source>
        <translation>デバイスが接続したらディスプレイをスリープ解除</translation>
    </message>
    <message>
        <source>No device is in use as an extra screen right now. On the device, open the Second Screen tab. After that you choose here where it stands.</source>
        <translation>いま追加の画面として使われているデバイスはありません。デバイスで「セカンドスクリーン」タブを開いてください。その後、ここで位置を選びます。</translation>
    </message>
    <message>
        <source>%@ stands</source>
        <translation>%@の位置</translation>
    </message>
    <message>
        <source>The pointer leaves the Mac's screen on that side to reach the device. The device remembers it.</source>
        <translation>ポインタはその側からMacの画面を出てデバイスに移ります。デバイスはこの設定を記憶します。</translation>
    </message>
    <message>
        <source>That did not work</source>
        <translation>うまくいきませんでした</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Set Up Halvek</source>
        <translation>Halvekを設定</translation>
    </message>
    <message>
        <source>macOS asks for your permission twice before a phone or tablet can use this Mac. Each takes a few seconds, and you only do it once.</source>
        <translation>電話やタブレットがこのMacを使えるようになる前に、macOSが2回許可を求めます。それぞれ数秒で済み、一度だけ行います。</translation>
    </message>
    <message>
        <source>Set Up Later</source>
        <translation>後で設定</translation>
    </message>
    <message>
        <source>Until both are allowed, a device shows no picture or cannot click and type. You find them again under Permissions.</source>
        <translation>両方が許可されるまで、デバイスには画像が表示されないか、クリックや入力ができません。あとで「アクセス許可」から設定できます。</translation>
    </message>
    <message>
        <source>Lets your device move the pointer and type on this Mac.</source>
        <translation>デバイスからこのMacのポインタを動かしたり入力したりできるようにします。</translation>
    </message>
    <message>
        <source>Lets your device show this Mac's screen and play its sound.</source>
        <translation>デバイスにこのMacの画面を表示し、サウンドを再生できるようにします。</translation>
    </message>
    <message>
        <source>Switched on in System Settings? macOS only tells an app after it was opened again.</source>
        <translation>システム設定でオンにしましたか？macOSはアプリを開き直した後でないとそれを伝えません。</translation>
    </message>
    <message>
        <source>Lets your device show this Mac's screen and play its sound. macOS may offer "Quit &amp; Reopen" afterwards: choose that.</source>
        <translation>デバイスにこのMacの画面を表示し、サウンドを再生できるようにします。その後macOSが「終了して再度開く」を提案したら、それを選んでください。</translation>
    </message>
    <message>
        <source>Reopen Halvek</source>
        <translation>Halvekを開き直す</translation>
    </message>
    <message>
        <source>Allow…</source>
        <translation>許可…</translation>
    </message>
    <message>
        <source>This Mac is ready. Link your phone or tablet with the QR code or the PIN.</source>
        <translation>このMacの準備ができました。QRコードまたはPINで電話やタブレットをリンクしてください。</translation>
    </message>
    <message>
        <source>When both are allowed: link your phone or tablet with the QR code or the PIN.</source>
        <translation>両方が許可されたら：QRコードまたはPINで電話やタブレットをリンクします。</translation>
    </message>
    <message>
        <source>Both ways</source>
        <translation>双方向</translation>
    </message>
    <message>
        <source>Mac to device only</source>
        <translation>Macからデバイスのみ</translation>
    </message>
    <message>
        <source>Device to Mac only</source>
        <translation>デバイスからMacのみ</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>オフ</translation>
    </message>
    <message>
        <source>Never</source>
        <translation>しない</translation>
    </message>
    <message>
        <source>After a connection over the internet</source>
        <translation>インターネット経由の接続の後</translation>
    </message>
    <message>
        <source>Always</source>
        <translation>常に</translation>
    </message>
    <message>
        <source>Left of the Mac</source>
        <translation>Macの左</translation>
    </message>
    <message>
        <source>Right of the Mac</source>
        <translation>Macの右</translation>
    </message>
    <message>
        <source>Above the Mac</source>
        <translation>Macの上</translation>
    </message>
    <message>
        <source>Below the Mac</source>
        <translation>Macの下</translation>
    </message>
    <message>
        <source>Accessibility</source>
        <translation>アクセシビリティ</translation>
    </message>
    <message>
        <source>Screen &amp; System Audio Recording</source>
        <translation>画面とシステムオーディオの収録</translation>
    </message>
    <message>
        <source>Lets a device move the pointer and type.</source>
        <translation>デバイスからポインタを動かしたり入力したりできるようにします。</translation>
    </message>
    <message>
        <source>Lets a device show the Mac's screen and play its sound.</source>
        <translation>デバイスにMacの画面を表示し、サウンドを再生できるようにします。</translation>
    </message>
    <message>
        <source>macOS does not let Halvek show notifications. Allow it under System Settings → Notifications, then switch this on again.</source>
        <translation>macOSがHalvekに通知の表示を許可していません。「システム設定」→「通知」で許可してから、もう一度オンにしてください。</translation>
    </message>
    <message>
        <source>Open **Halvek** on your phone or tablet.</source>
        <translation>電話やタブレットで**Halvek**を開きます。</translation>
    </message>
    <message>
        <source>Tap **Scan QR Code** and point it at this code, or type the code in the field below it.</source>
        <translation>**QRコードをスキャン**をタップしてこのコードに向けるか、その下の欄にコードを入力します。</translation>
    </message>
    <message>
        <source>Done. The device stays linked: on this Wi-Fi it connects directly, elsewhere over the internet.</source>
        <translation>完了です。デバイスはリンクされたままです。このWi-Fiでは直接、それ以外の場所ではインターネット経由で接続します。</translation>
    </message>
    <message>
        <source>A notification on this computer.</source>
        <translation>このコンピュータに通知します。</translation>
    </message>
    <message>
        <source>A phone or tablet needs two things of this computer: the pointer and keyboard, and a view of the screen. This desktop gives both to Halvek without asking you.</source>
        <translation>スマートフォンやタブレットには、このコンピュータのポインタとキーボード、そして画面の表示の2つが必要です。このデスクトップは確認なしで両方を Halvek に許可します。</translation>
    </message>
    <message>
        <source>Above this computer</source>
        <translation>このコンピュータの上</translation>
    </message>
    <message>
        <source>Automatic follows the language of this computer. Halvek starts again to change it; connected devices come back by themselves.</source>
        <translation>「自動」はこのコンピュータの言語に従います。変更すると Halvek が再起動します。接続中のデバイスは自動的に戻ります。</translation>
    </message>
    <message>
        <source>Below this computer</source>
        <translation>このコンピュータの下</translation>
    </message>
    <message>
        <source>Click to download it, then install it in place of this version.</source>
        <translation>クリックしてダウンロードし、このバージョンの代わりにインストールしてください。</translation>
    </message>
    <message>
        <source>Computer</source>
        <translation>コンピュータ</translation>
    </message>
    <message>
        <source>Computer to device only</source>
        <translation>コンピュータからデバイスのみ</translation>
    </message>
    <message>
        <source>Device to computer only</source>
        <translation>デバイスからコンピュータのみ</translation>
    </message>
    <message>
        <source>Empty: the computer's own name.</source>
        <translation>空欄：コンピュータ自身の名前。</translation>
    </message>
    <message>
        <source>For typing into the app by hand, when it does not find the computer by itself.</source>
        <translation>アプリがコンピュータを自動で見つけられないときに手入力するためのものです。</translation>
    </message>
    <message>
        <source>Halvek for Linux</source>
        <translation>Linux 版 Halvek</translation>
    </message>
    <message>
        <source>Halvek opens in its browser and links at once. Or type this address into the browser and enter the code or the PIN:</source>
        <translation>ブラウザで Halvek が開き、すぐにリンクされます。または、ブラウザにこのアドレスを入力してコードか PIN を入力してください：</translation>
    </message>
    <message>
        <source>In a Browser</source>
        <translation>ブラウザで</translation>
    </message>
    <message>
        <source>It can no longer connect to this computer until it is linked again. If it is connected now, that connection ends.</source>
        <translation>再びリンクするまで、このコンピュータに接続できなくなります。現在接続中の場合、その接続は終了します。</translation>
    </message>
    <message>
        <source>Keep this computer awake while a device is in use</source>
        <translation>デバイスの使用中はこのコンピュータをスリープさせない</translation>
    </message>
    <message>
        <source>Left of this computer</source>
        <translation>このコンピュータの左</translation>
    </message>
    <message>
        <source>Lets a device show this computer's screen and play its sound.</source>
        <translation>デバイスでこのコンピュータの画面を表示し、サウンドを再生できるようにします。</translation>
    </message>
    <message>
        <source>Lets your device move the pointer and type on this computer.</source>
        <translation>デバイスからこのコンピュータのポインタを動かしたり入力したりできるようにします。</translation>
    </message>
    <message>
        <source>Lets your device show this computer's screen and play its sound.</source>
        <translation>デバイスでこのコンピュータの画面を表示し、サウンドを再生できるようにします。</translation>
    </message>
    <message>
        <source>Lock this computer</source>
        <translation>このコンピュータをロック</translation>
    </message>
    <message>
        <source>Mouse and keyboard are blocked: this desktop does not let Halvek control them. The log tells why; then choose Restart Server.</source>
        <translation>マウスとキーボードがブロックされています。このデスクトップは Halvek による操作を許可していません。理由はログで確認し、「サーバを再起動」を選んでください。</translation>
    </message>
    <message>
        <source>Node.js was not found on this computer.</source>
        <translation>このコンピュータで Node.js が見つかりませんでした。</translation>
    </message>
    <message>
        <source>Not allowed on this desktop right now. The log tells why.</source>
        <translation>このデスクトップでは現在許可されていません。理由はログで確認できます。</translation>
    </message>
    <message>
        <source>Off: no device gets this computer's sound, whatever its own setting.</source>
        <translation>オフ：デバイス側の設定にかかわらず、このコンピュータのサウンドはどのデバイスにも送られません。</translation>
    </message>
    <message>
        <source>Off: only the icon in the panel.</source>
        <translation>オフ：パネルのアイコンのみ。</translation>
    </message>
    <message>
        <source>Off: only with the QR code or link code that this computer shows.</source>
        <translation>オフ：このコンピュータに表示される QR コードまたはリンクコードでのみ。</translation>
    </message>
    <message>
        <source>On this desktop every program may move the pointer, type and see the screen, so there is nothing to switch on. If one still shows as not allowed here, choose Restart Server under General.</source>
        <translation>このデスクトップではどのプログラムもポインタの移動、入力、画面の表示ができるため、オンにするものはありません。それでも許可されていない項目がある場合は、「一般」の「サーバを再起動」を選んでください。</translation>
    </message>
    <message>
        <source>Play this computer's sound</source>
        <translation>このコンピュータのサウンドを再生</translation>
    </message>
    <message>
        <source>Pointer and Keyboard</source>
        <translation>ポインタとキーボード</translation>
    </message>
    <message>
        <source>QR code</source>
        <translation>QR コード</translation>
    </message>
    <message>
        <source>QR code for the browser</source>
        <translation>ブラウザ用 QR コード</translation>
    </message>
    <message>
        <source>Reach this computer over the internet</source>
        <translation>インターネット経由でこのコンピュータに接続</translation>
    </message>
    <message>
        <source>Right of this computer</source>
        <translation>このコンピュータの右</translation>
    </message>
    <message>
        <source>Scan this with the phone or tablet's camera</source>
        <translation>スマートフォンやタブレットのカメラでスキャン</translation>
    </message>
    <message>
        <source>Screen and Sound</source>
        <translation>画面とサウンド</translation>
    </message>
    <message>
        <source>Show in the Taskbar</source>
        <translation>タスクバーに表示</translation>
    </message>
    <message>
        <source>Shows and controls this computer's screen</source>
        <translation>このコンピュータの画面を表示・操作</translation>
    </message>
    <message>
        <source>Switched on in the desktop's settings? Some desktops only tell a program after it was opened again.</source>
        <translation>デスクトップの設定でオンにしましたか？一部のデスクトップは、プログラムを開き直すまでそれを伝えません。</translation>
    </message>
    <message>
        <source>The pointer leaves this computer's screen on that side to reach the device. The device remembers it.</source>
        <translation>ポインタはこのコンピュータの画面のその側から出てデバイスに移ります。デバイスはこれを記憶します。</translation>
    </message>
    <message>
        <source>This Computer</source>
        <translation>このコンピュータ</translation>
    </message>
    <message>
        <source>This computer does not go to sleep, so it can be reached from away at any time. A laptop still sleeps when its lid is closed.</source>
        <translation>このコンピュータはスリープしないため、いつでも外出先から接続できます。ノートパソコンは蓋を閉じるとスリープします。</translation>
    </message>
    <message>
        <source>This computer is not on a network.</source>
        <translation>このコンピュータはネットワークに接続されていません。</translation>
    </message>
    <message>
        <source>This computer is ready. Link your phone or tablet with the QR code or the PIN.</source>
        <translation>このコンピュータの準備ができました。QR コードまたは PIN でスマートフォンやタブレットをリンクしてください。</translation>
    </message>
    <message>
        <source>This desktop does not let Halvek show notifications. Allow them in the desktop's settings, then switch this on again.</source>
        <translation>このデスクトップは Halvek による通知の表示を許可していません。デスクトップの設定で許可してから、もう一度オンにしてください。</translation>
    </message>
    <message>
        <source>This desktop is still blocking something</source>
        <translation>このデスクトップがまだ何かをブロックしています</translation>
    </message>
    <message>
        <source>Version %@ is out. Download it and install it in place of this one.</source>
        <translation>バージョン %@ が公開されています。ダウンロードして、このバージョンの代わりにインストールしてください。</translation>
    </message>
    <message>
        <source>What This Desktop Allows</source>
        <translation>このデスクトップが許可していること</translation>
    </message>
    <message>
        <source>You can also add Halvek yourself to the programs that start at login, in the desktop's settings.</source>
        <translation>デスクトップの設定で、ログイン時に起動するプログラムに Halvek を自分で追加することもできます。</translation>
    </message>
    <message>
        <source>above this computer</source>
        <translation>このコンピュータの上</translation>
    </message>
    <message>
        <source>below this computer</source>
        <translation>このコンピュータの下</translation>
    </message>
    <message>
        <source>left of this computer</source>
        <translation>このコンピュータの左</translation>
    </message>
    <message>
        <source>right of this computer</source>
        <translation>このコンピュータの右</translation>
    </message>
    <message>
        <source>this computer</source>
        <translation>このコンピュータ</translation>
    </message>
    <message>
        <source>A device needs a name.</source>
        <translation>デバイスには名前が必要です。</translation>
    </message>
    <message>
        <source>A name may have at most 63 characters.</source>
        <translation>名前は63文字までです。</translation>
    </message>
    <message>
        <source>A name must be one line of text.</source>
        <translation>名前は1行のテキストにしてください。</translation>
    </message>
    <message>
        <source>This device is no longer linked.</source>
        <translation>このデバイスはリンクされていません。</translation>
    </message>
    <message>
        <source>This device is no longer connected.</source>
        <translation>このデバイスはもう接続されていません。</translation>
    </message>
    <message>
        <source>The PIN is fixed in the server's configuration.</source>
        <translation>PIN はサーバの設定で固定されています。</translation>
    </message>
    <message>
        <source>Rendezvous address</source>
        <translation>ランデブーのアドレス</translation>
    </message>
    <message>
        <source>The service that connects devices over the internet, such as https://rendezvous.example.org. Empty: none.</source>
        <translation>インターネット経由でデバイスをつなぐサービス（例: https://rendezvous.example.org）。空欄: なし。</translation>
    </message>
    <message>
        <source>Privacy</source>
        <translation>プライバシー</translation>
    </message>
    <message>
        <source>Hide the Mac's screen while a device shows it</source>
        <translation>デバイスが表示している間、Mac の画面を隠す</translation>
    </message>
    <message>
        <source>Hide this computer's screen while a device shows it</source>
        <translation>デバイスが表示している間、このコンピュータの画面を隠す</translation>
    </message>
    <message>
        <source>Its displays go black for people nearby; the device still shows the desktop. A device can also ask for it.</source>
        <translation>近くの人にはディスプレイが黒く見えますが、デバイスにはデスクトップが表示されます。デバイスから求めることもできます。</translation>
    </message>
</context>
</TS>
