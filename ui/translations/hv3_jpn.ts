<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>FamicomThread</name>
    <message>
        <source>Can not found Holvin.</source>
        <translation>Holvin リーダーが見つかりません。</translation>
    </message>
    <message>
        <source>Initialize device error.</source>
        <translation>デバイスの初期化エラーです。</translation>
    </message>
    <message>
        <source>Read device error,Please check device.</source>
        <translation>デバイスの読み出しエラーです。デバイスを確認してください。</translation>
    </message>
    <message>
        <source>Current version is: </source>
        <translation>現在のバージョン：</translation>
    </message>
    <message>
        <source>Reader in use: </source>
        <translation>使用中のリーダー：</translation>
    </message>
    <message>
        <source>Some function not support this version of the firmware.</source>
        <translation>このバージョンのファームウェアでは一部の機能が使えません。</translation>
    </message>
    <message>
        <source>Opem File error.</source>
        <translation>ファイルを開けません。</translation>
    </message>
    <message>
        <source>Load File error.</source>
        <translation>ファイルの読み込みエラーです。</translation>
    </message>
    <message>
        <source>Save file error.</source>
        <translation>ファイルの保存エラーです。</translation>
    </message>
    <message>
        <source>Dump incomplete: the cartridge delivered fewer bytes than the sizes ask for. Nothing was saved.</source>
        <translation>ダンプが不完全です：カートリッジから届いたバイト数が設定したサイズより少ないため、何も保存しませんでした。</translation>
    </message>
    <message>
        <source>Read incomplete: the cartridge delivered fewer bytes than the RAM size asks for. Nothing was saved.</source>
        <translation>読み込みが不完全です：カートリッジから届いたバイト数が設定したRAMサイズより少ないため、何も保存しませんでした。</translation>
    </message>
    <message>
        <source>Start dump PRG...</source>
        <translation>PRG の読み出しを開始します...</translation>
    </message>
    <message>
        <source>Dump PRG finish.</source>
        <translation>PRG の読み出しが完了しました。</translation>
    </message>
    <message>
        <source>Start dump CHR...</source>
        <translation>CHR の読み出しを開始します...</translation>
    </message>
    <message>
        <source>Dump CHR finish.</source>
        <translation>CHR の読み出しが完了しました。</translation>
    </message>
    <message>
        <source>Start erase PRG...</source>
        <translation>PRG の消去を開始します...</translation>
    </message>
    <message>
        <source>Erase PRG finish.</source>
        <translation>PRG の消去が完了しました。</translation>
    </message>
    <message>
        <source>Start erase CHR...</source>
        <translation>CHR の消去を開始します...</translation>
    </message>
    <message>
        <source>Erase CHR finish.</source>
        <translation>CHR の消去が完了しました。</translation>
    </message>
    <message>
        <source>Start flash PRG...</source>
        <translation>PRG の書き込みを開始します...</translation>
    </message>
    <message>
        <source>Flash PRG finish.</source>
        <translation>PRG の書き込みが完了しました。</translation>
    </message>
    <message>
        <source>Start flash CHR...</source>
        <translation>CHR の書き込みを開始します...</translation>
    </message>
    <message>
        <source>Flash CHR finish.</source>
        <translation>CHR の書き込みが完了しました。</translation>
    </message>
    <message>
        <source>Start read SRAM...</source>
        <translation>SRAM の読み出しを開始します...</translation>
    </message>
    <message>
        <source>SRAM read finish.</source>
        <translation>SRAM の読み出しが完了しました。</translation>
    </message>
    <message>
        <source>Start write SRAM...</source>
        <translation>SRAM の書き込みを開始します...</translation>
    </message>
    <message>
        <source>SRAM write finish.</source>
        <translation>SRAM の書き込みが完了しました。</translation>
    </message>
    <message>
        <source>Unknow operate!</source>
        <translation>不明な操作です！</translation>
    </message>
    <message>
        <source>dump core script error
</source>
        <translation>コアスクリプトのエラー
</translation>
    </message>
</context>
<context>
    <name>FirmwareUpdateTab</name>
    <message>
        <source>Update Firmware</source>
        <translation>ファームウェア更新</translation>
    </message>
    <message>
        <source>Press &quot;Update Firmware&quot; to update firmware.</source>
        <translation>「ファームウェア更新」を押すとファームウェアを更新します。</translation>
    </message>
    <message>
        <source>Starting update firmware , pelase wait...</source>
        <translation>ファームウェアの更新を開始します。お待ちください...</translation>
    </message>
    <message>
        <source>&gt;Operation failure.</source>
        <translation>&gt;操作に失敗しました。</translation>
    </message>
    <message>
        <source>&gt;Success!</source>
        <translation>&gt;成功しました！</translation>
    </message>
    <message>
        <source>The reader is busy with a cartridge operation.</source>
        <translation>リーダーはカートリッジの操作中です。</translation>
    </message>
</context>
<context>
    <name>MainTab</name>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>情報</translation>
    </message>
    <message>
        <source>Dump</source>
        <translation>ダンプ</translation>
    </message>
    <message>
        <source>Read RAM</source>
        <translation>RAM 読み出し</translation>
    </message>
    <message>
        <source>FLASH</source>
        <translation>書き込み</translation>
    </message>
    <message>
        <source>Write RAM</source>
        <translation>RAM 書き込み</translation>
    </message>
    <message>
        <source>Show cartridge information!</source>
        <translation>カートリッジの情報を表示します！</translation>
    </message>
    <message>
        <source>Dump ROM from cartridge!</source>
        <translation>カートリッジから ROM をダンプします！</translation>
    </message>
    <message>
        <source>Read SRAM from cartridge!</source>
        <translation>カートリッジから SRAM を読み出します！</translation>
    </message>
    <message>
        <source>Flash ROM to a writeable cartridge!</source>
        <translation>書き換え可能なカートリッジに ROM を書き込みます！</translation>
    </message>
    <message>
        <source>Write SRAM to cartridge!</source>
        <translation>カートリッジに SRAM を書き込みます！</translation>
    </message>
    <message>
        <source>Brimsel Driver Series for FC/NES 3.0 started.</source>
        <translation>Brimsel FC/NES ドライバーシリーズ 3.0 を起動しました。</translation>
    </message>
    <message>
        <source>&gt;Operation failure.</source>
        <translation>&gt;操作に失敗しました。</translation>
    </message>
    <message>
        <source>&gt;Success!</source>
        <translation>&gt;成功しました！</translation>
    </message>
    <message>
        <source>The reader is busy with a firmware update.</source>
        <translation>リーダーはファームウェアのアップデート中です。</translation>
    </message>
    <message>
        <source>/mapper/</source>
        <translation>/mapper/</translation>
    </message>
    <message>
        <source>.nut</source>
        <translation>.nut</translation>
    </message>
    <message>
        <source>Not exists script file :</source>
        <translation>スクリプトファイルがありません：</translation>
    </message>
    <message>
        <source>Please set ram size.</source>
        <translation>RAM サイズを設定してください。</translation>
    </message>
    <message>
        <source>Read ROM to...</source>
        <translation>ROM の保存先...</translation>
    </message>
    <message>
        <source>FC/NES Rom (*.nes)</source>
        <translation>FC/NES ROM (*.nes)</translation>
    </message>
    <message>
        <source>Read SRAM to...</source>
        <translation>SRAM の保存先...</translation>
    </message>
    <message>
        <source>FC/NES Save (*.sav)</source>
        <translation>FC/NES セーブ (*.sav)</translation>
    </message>
    <message>
        <source>Get ROM File.</source>
        <translation>ROM ファイルを選択してください。</translation>
    </message>
    <message>
        <source>FC/NES ROM Files (*.nes)</source>
        <translation>FC/NES ROM ファイル (*.nes)</translation>
    </message>
    <message>
        <source>Get Save File.</source>
        <translation>セーブファイルを選択してください。</translation>
    </message>
    <message>
        <source>FC/NES Save Files (*.sav)</source>
        <translation>FC/NES セーブファイル (*.sav)</translation>
    </message>
    <message>
        <source>Reading data from ROM to file:</source>
        <translation>ROM からファイルへデータを読み出しています：</translation>
    </message>
    <message>
        <source>Reading save to file:</source>
        <translation>セーブデータをファイルへ読み出しています：</translation>
    </message>
    <message>
        <source>Writing rom to cartridge from file:</source>
        <translation>ファイルからカートリッジへ ROM を書き込んでいます：</translation>
    </message>
    <message>
        <source>Writing save to cartridge from file:</source>
        <translation>ファイルからカートリッジへセーブデータを書き込んでいます：</translation>
    </message>
    <message>
        <source>Can not found Holvin.</source>
        <translation>Holvin リーダーが見つかりません。</translation>
    </message>
    <message>
        <source>Initialize device error.</source>
        <translation>デバイスの初期化エラーです。</translation>
    </message>
    <message>
        <source>Read ROM error.</source>
        <translation>ROM の読み出しエラーです。</translation>
    </message>
    <message>
        <source>Can not auto detect cartridge information.</source>
        <translation>カートリッジ情報を自動判別できません。</translation>
    </message>
    <message>
        <source><byte value="xd"/>
--Cartridge information--</source>
        <translation><byte value="xd"/>
--カートリッジ情報--</translation>
    </message>
    <message>
        <source>Description: </source>
        <translation>説明：</translation>
    </message>
    <message>
        <source>Title: </source>
        <translation>タイトル：</translation>
    </message>
    <message>
        <source>Year: </source>
        <translation>発売年：</translation>
    </message>
    <message>
        <source>Publisher: </source>
        <translation>発売元：</translation>
    </message>
    <message>
        <source>PRG Size: </source>
        <translation>PRG サイズ：</translation>
    </message>
    <message>
        <source>CHR Size: </source>
        <translation>CHR サイズ：</translation>
    </message>
    <message>
        <source>KB</source>
        <translation>KB</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Start dump PRG...</source>
        <translation>PRG の読み出しを開始します...</translation>
    </message>
    <message>
        <source>Dump PRG finish.</source>
        <translation>PRG の読み出しが完了しました。</translation>
    </message>
    <message>
        <source>Start dump CHR...</source>
        <translation>CHR の読み出しを開始します...</translation>
    </message>
    <message>
        <source>Dump CHR finish.</source>
        <translation>CHR の読み出しが完了しました。</translation>
    </message>
    <message>
        <source>Start erase PRG...</source>
        <translation>PRG の消去を開始します...</translation>
    </message>
    <message>
        <source>Erase PRG finish.</source>
        <translation>PRG の消去が完了しました。</translation>
    </message>
    <message>
        <source>Start erase CHR...</source>
        <translation>CHR の消去を開始します...</translation>
    </message>
    <message>
        <source>Erase CHR finish.</source>
        <translation>CHR の消去が完了しました。</translation>
    </message>
    <message>
        <source>Start flash PRG...</source>
        <translation>PRG の書き込みを開始します...</translation>
    </message>
    <message>
        <source>Flash PRG finish.</source>
        <translation>PRG の書き込みが完了しました。</translation>
    </message>
    <message>
        <source>Start flash CHR...</source>
        <translation>CHR の書き込みを開始します...</translation>
    </message>
    <message>
        <source>Flash CHR finish.</source>
        <translation>CHR の書き込みが完了しました。</translation>
    </message>
    <message>
        <source>Start read SRAM...</source>
        <translation>SRAM の読み出しを開始します...</translation>
    </message>
    <message>
        <source>SRAM read finish.</source>
        <translation>SRAM の読み出しが完了しました。</translation>
    </message>
    <message>
        <source>Start write SRAM...</source>
        <translation>SRAM の書き込みを開始します...</translation>
    </message>
    <message>
        <source>SRAM write finish.</source>
        <translation>SRAM の書き込みが完了しました。</translation>
    </message>
    <message>
        <source>Unknow operate!</source>
        <translation>不明な操作です！</translation>
    </message>
    <message>
        <source>dump core script error
</source>
        <translation>コアスクリプトのエラー
</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>Settings</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>MMC TYPE:</source>
        <translation>MMC タイプ：</translation>
    </message>
    <message>
        <source>PRG SIZE:</source>
        <translation>PRG サイズ：</translation>
    </message>
    <message>
        <source>CHR SIZE:</source>
        <translation>CHR サイズ：</translation>
    </message>
    <message>
        <source>RAM SIZE:</source>
        <translation>RAM サイズ：</translation>
    </message>
    <message>
        <source>Enable old NES adapter support</source>
        <translation>旧型 NES アダプターを使用する</translation>
    </message>
</context>
<context>
    <name>TabAbout</name>
    <message>
        <source>Brimsel Cartridge Driver/Dumper</source>
        <translation>Brimsel カートリッジ ドライバー/ダンパー</translation>
    </message>
    <message>
        <source>* Squirrel 3.1 language engine, Holvin&#x27;s own implementation, Copyright (C) 2026
  The Holvin developers

* Qt 5.15 Copyright (C) The Qt Company Ltd. and other contributors
  The Qt Company Ltd.</source>
        <translation>* Squirrel 3.1 言語エンジン（Holvin 独自の実装） Copyright (C) 2026
  The Holvin developers

* Qt 5.15 Copyright (C) The Qt Company Ltd. およびその他の貢献者
  The Qt Company Ltd.</translation>
    </message>
    <message>
        <source>Holvin 3.0</source>
        <translation>Holvin 3.0</translation>
    </message>
    <message>
        <source>Web site: </source>
        <translation>ウェブサイト：</translation>
    </message>
    <message>
        <source>Email: </source>
        <translation>メール：</translation>
    </message>
    <message>
        <source>Read me: </source>
        <translation>はじめにお読みください：</translation>
    </message>
    <message>
        <source>Guides: </source>
        <translation>ガイド：</translation>
    </message>
    <message>
        <source>This program and device, called set, enables to:
- make game backups from owned cartridges and play them on PC,
- transfer game saves between cartridge and PC,
- test written by yourself games directly on console 
  (rewritable cartridge required).
</source>
        <translation>このプログラムとデバイスのセットで次のことができます：
- 所有するカートリッジのゲームをバックアップして PC で遊ぶ
- カートリッジと PC の間でセーブデータを転送する
- 自作のゲームを実機で直接テストする 
  （書き換え可能なカートリッジが必要です）。
</translation>
    </message>
</context>
<context>
    <name>TabDialog</name>
    <message>
        <source>Holvin 3.0 build - </source>
        <translation>Holvin 3.0 ビルド - </translation>
    </message>
    <message>
        <source>FC</source>
        <translation>FC</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>アップデート</translation>
    </message>
    <message>
        <source>About</source>
        <translation>情報</translation>
    </message>
</context>
<context>
    <name>UpdateThread</name>
    <message>
        <source>Can not found Holvin.</source>
        <translation>Holvin リーダーが見つかりません。</translation>
    </message>
    <message>
        <source>Read device error,Please check device.</source>
        <translation>デバイスの読み出しエラーです。デバイスを確認してください。</translation>
    </message>
    <message>
        <source>Current version is: </source>
        <translation>現在のバージョン：</translation>
    </message>
    <message>
        <source>Reader in use: </source>
        <translation>使用中のリーダー：</translation>
    </message>
    <message>
        <source>Firmware is the latest version,
Do not need update firmware.</source>
        <translation>ファームウェアは最新です。
更新の必要はありません。</translation>
    </message>
    <message>
        <source>Device error,Please check device.</source>
        <translation>デバイスエラーです。デバイスを確認してください。</translation>
    </message>
    <message>
        <source>Unknow firmware.</source>
        <translation>不明なファームウェアです。</translation>
    </message>
    <message>
        <source>updating...</source>
        <translation>更新中...</translation>
    </message>
    <message>
        <source>Update firmware successful.</source>
        <translation>ファームウェアの更新に成功しました。</translation>
    </message>
    <message>
        <source>Upgrade firmware failed!</source>
        <translation>ファームウェアの更新に失敗しました！</translation>
    </message>
    <message>
        <source>This firmware image is not for this reader. Nothing was written.</source>
        <translation>このファームウェアイメージはこのリーダー用ではありません。何も書き込んでいません。</translation>
    </message>
</context>
</TS>
