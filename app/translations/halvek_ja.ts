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
</context>
</TS>
