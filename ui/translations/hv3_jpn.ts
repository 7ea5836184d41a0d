<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>FamicomThread</name>
    <message>
        <source>The reader is busy with another run (the window or holvin-cli): nothing was sent to it. Try again when that run has ended.</source>
        <translation>リーダーは別の処理（ウィンドウまたは holvin-cli）で使用中です：何も送信していません。その処理が終わってからもう一度お試しください。</translation>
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
        <source>Dump incomplete: fewer bytes were read than the sizes ask for. Nothing was saved.</source>
        <translation>ダンプが不完全です：読み出せたバイト数が設定したサイズより少ないため、何も保存しませんでした。</translation>
    </message>
    <message>
        <source>Read incomplete: fewer bytes were read than the RAM size asks for. Nothing was saved.</source>
        <translation>読み込みが不完全です：読み出せたバイト数が設定したRAMサイズより少ないため、何も保存しませんでした。</translation>
    </message>
    <message>
        <source>The reader stopped answering: %1. Check that it is still connected, then try again.</source>
        <translation>リーダーが応答しなくなりました：%1。接続を確認してから、もう一度お試しください。</translation>
    </message>
    <message>
        <source>writing %1 failed (%2)</source>
        <translation>%1 への書き込みに失敗しました（%2）</translation>
    </message>
    <message>
        <source>reading %1 failed (%2)</source>
        <translation>%1 の読み出しに失敗しました（%2）</translation>
    </message>
    <message>
        <source>only %1 of %2 bytes could be written to %3</source>
        <translation>%3 には %2 バイト中 %1 バイトしか書き込めませんでした</translation>
    </message>
    <message>
        <source>reading %1 delivered %2 of %3 bytes</source>
        <translation>%1 の読み出しで %3 バイト中 %2 バイトしか届きませんでした</translation>
    </message>
    <message>
        <source>Cannot save %1: %2.</source>
        <translation>%1 を保存できません：%2。</translation>
    </message>
    <message>
        <source>Cannot save %1: it is a device, a pipe or a socket, not a file.</source>
        <translation>%1 を保存できません：ファイルではなく、デバイス、パイプまたはソケットです。</translation>
    </message>
    <message>
        <source>%1 KiB of PRG and %2 KiB of CHR is more than an iNES or NES 2.0 header can describe (at most %3 KiB of PRG and %4 KiB of CHR). Nothing was read.</source>
        <translation>PRG %1 KiB と CHR %2 KiB は iNES や NES 2.0 ヘッダーで表せる大きさを超えています（PRG は最大 %3 KiB、CHR は最大 %4 KiB）。何も読み出していません。</translation>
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
    <message>
        <source>The reader is in its boot loader, which cannot reach the cartridge. Update the firmware on the firmware page to leave it, then try again.</source>
        <translation>リーダーはブートローダーの状態にあり、カートリッジにアクセスできません。ファームウェアのページでファームウェアを更新してブートローダーを抜けてから、もう一度お試しください。</translation>
    </message>
    <message>
        <source>The file %1 holds %2 bytes, more than any cartridge image. The cartridge was not touched.</source>
        <translation>ファイル %1 は %2 バイトあり、どのカートリッジのイメージよりも大きすぎます。カートリッジには触れていません。</translation>
    </message>
    <message>
        <source>The file %1 holds %2 bytes, too few for a cartridge image. The cartridge was not touched.</source>
        <translation>ファイル %1 は %2 バイトしかなく、カートリッジのイメージとしては小さすぎます。カートリッジには触れていません。</translation>
    </message>
    <message>
        <source>%1 is a device, a pipe or a socket, not a file. The cartridge was not touched.</source>
        <translation>%1 はファイルではなく、デバイス、パイプまたはソケットです。カートリッジには触れていません。</translation>
    </message>
    <message>
        <source>The file %1 holds %2 bytes, fewer than the %3 bytes of RAM chosen. Nothing was written.</source>
        <translation>ファイル %1 は %2 バイトしかなく、選択した RAM の %3 バイトより少ないため、何も書き込みませんでした。</translation>
    </message>
    <message>
        <source>The file %1 holds %2 bytes, more than the %3 bytes of RAM chosen: only the first %3 are written.</source>
        <translation>ファイル %1 は %2 バイトあり、選択した RAM の %3 バイトより多いため、先頭の %3 バイトだけを書き込みます。</translation>
    </message>
    <message>
        <source>The file's header counts no PRG, so there is nothing to write. The cartridge was not touched.</source>
        <translation>ファイルのヘッダーに PRG がなく、書き込む内容がありません。カートリッジには触れていません。</translation>
    </message>
    <message>
        <source>The file's header says a 512-byte trainer comes before the PRG; a cartridge has no place for it. The cartridge was not touched.</source>
        <translation>ファイルのヘッダーは PRG の前に 512 バイトのトレーナーがあると示していますが、カートリッジにはそれを置く場所がありません。カートリッジには触れていません。</translation>
    </message>
    <message>
        <source>The file's NES 2.0 header names a mapper above 255, or more than 255 units of PRG or CHR, which Flash ROM does not write. The cartridge was not touched.</source>
        <translation>ファイルの NES 2.0 ヘッダーは 255 を超えるマッパー、または 255 単位を超える PRG か CHR を示しており、書き込みでは扱えません。カートリッジには触れていません。</translation>
    </message>
    <message>
        <source>The file %1 holds %2 bytes after the PRG and CHR its header counts; they are not written.</source>
        <translation>ファイル %1 には、ヘッダーが示す PRG と CHR の後に %2 バイトあります。それらは書き込みません。</translation>
    </message>
    <message>
        <source>The file holds %1 bytes, fewer than its header counts (16 + %2 PRG + %3 CHR = %4 bytes). The cartridge was not touched.</source>
        <translation>ファイルは %1 バイトしかなく、ヘッダーが示すサイズ（16 + %2 PRG + %3 CHR = %4 バイト）より少ないです。カートリッジには触れていません。</translation>
    </message>
    <message>
        <source>horizontal</source>
        <translation>水平</translation>
    </message>
    <message>
        <source>vertical</source>
        <translation>垂直</translation>
    </message>
    <message>
        <source>four-screen</source>
        <translation>4画面</translation>
    </message>
    <message>
        <source>by mapper</source>
        <translation>マッパー依存</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>あり</translation>
    </message>
    <message>
        <source>no</source>
        <translation>なし</translation>
    </message>
    <message>
        <source>Verified against the cartridge list: %1 (board %2, PCB %3).</source>
        <translation>カートリッジ一覧と照合して一致しました：%1（ボード %2、PCB %3）。</translation>
    </message>
    <message>
        <source>Matches %1 (board %2, PCB %3), an entry the cartridge list marks as a bad dump; not verified.</source>
        <translation>%1（ボード %2、PCB %3）と一致しましたが、この項目はカートリッジ一覧で不良ダンプとされています。検証できません。</translation>
    </message>
    <message>
        <source>PRG matches %1 (board %2, PCB %3) but CHR does not: the contacts may be dirty or the CHR size wrong.</source>
        <translation>PRG は %1（ボード %2、PCB %3）と一致しましたが、CHR は一致しません：端子の汚れか、CHR サイズの誤りが考えられます。</translation>
    </message>
    <message>
        <source>Not in the cartridge list: this dump cannot be verified.</source>
        <translation>カートリッジ一覧にありません：このダンプは検証できません。</translation>
    </message>
    <message>
        <source>PRG CRC-32: %1, CHR CRC-32: %2</source>
        <translation>PRG CRC-32：%1、CHR CRC-32：%2</translation>
    </message>
    <message>
        <source>The PRG's second half repeats its first: the chosen PRG size may be too large.</source>
        <translation>PRG の後半が前半と同じです：選択した PRG サイズが大きすぎる可能性があります。</translation>
    </message>
    <message>
        <source>The CHR's second half repeats its first: the chosen CHR size may be too large.</source>
        <translation>CHR の後半が前半と同じです：選択した CHR サイズが大きすぎる可能性があります。</translation>
    </message>
    <message>
        <source>The saved header takes the list's mirroring (%1) and battery (%2).</source>
        <translation>保存したヘッダーには一覧のミラーリング（%1）とバッテリー（%2）を使いました。</translation>
    </message>
    <message>
        <source>The saved header takes the list's battery (%1) and keeps the mirroring chosen (%2).</source>
        <translation>保存するヘッダーはリストのバッテリー（%1）を採用し、選んだミラーリング（%2）を保ちます。</translation>
    </message>
    <message>
        <source>The file does not begin with an iNES header (&quot;NES&quot; and 1A), so the sizes of its PRG and CHR are not known. The cartridge was not touched.</source>
        <translation>ファイルが iNES ヘッダー（「NES」と 1A）で始まっていないため、PRG と CHR の大きさがわかりません。カートリッジには触れていません。</translation>
    </message>
    <message>
        <source>Reading the current save a second time to check the first read...</source>
        <translation>最初の読み取りを確かめるため、現在のセーブをもう一度読み取っています...</translation>
    </message>
    <message>
        <source>The two reads of the cartridge's current save differ at %1 offsets (%2): the connection is not reliable. Clean the contacts and try again; nothing was written.</source>
        <translation>カートリッジの現在のセーブの 2 回の読み取りが %1 か所（%2）で異なります：接続が不安定です。端子を掃除してからやり直してください。何も書き込んでいません。</translation>
    </message>
    <message>
        <source>The cartridge's %1 chip is %2 KiB, smaller than an image can state: the %3 KiB read hold it %4 times over.</source>
        <translation>カートリッジの %1 チップは %2 KiB で、イメージが表せる大きさより小さいため、読み取った %3 KiB にはそれが %4 回繰り返されています。</translation>
    </message>
    <message>
        <source>Reading the RAM a second time to check the first read...</source>
        <translation>1回目の読み込みを確認するため、RAM をもう一度読み込みます...</translation>
    </message>
    <message>
        <source>The two reads of the RAM differ at %1 offsets (%2): the connection is not reliable. Clean the contacts and try again; nothing was saved.</source>
        <translation>2回の RAM 読み込みが %1 か所で異なります（%2）：接続が不安定です。端子を清掃してもう一度お試しください。何も保存しませんでした。</translation>
    </message>
    <message>
        <source>The cartridge answered with no RAM at %1: every byte read is what an empty bus shows. Nothing was saved.</source>
        <translation>カートリッジの %1 には RAM がありません：読み込んだすべてのバイトが空きバスの値です。何も保存しませんでした。</translation>
    </message>
    <message>
        <source>Both reads of the RAM agree.</source>
        <translation>2回の RAM 読み込みが一致しました。</translation>
    </message>
    <message>
        <source>Read incomplete: the mapper script reads %1 of the %2 bytes of the RAM size chosen; the cartridge's RAM is probably smaller. Nothing was saved.</source>
        <translation>読み出しが不完全です: マッパースクリプトは選んだ RAM サイズ %2 バイトのうち %1 バイトしか読みません。カートリッジの RAM はもっと小さいと思われます。何も保存していません。</translation>
    </message>
    <message>
        <source>The mapper script reads %1 of the %2 bytes of the RAM size chosen from the cartridge's current save; the cartridge's RAM is probably smaller. Nothing was written.</source>
        <translation>マッパースクリプトはカートリッジの現在のセーブから、選んだ RAM サイズ %2 バイトのうち %1 バイトしか読みません。カートリッジの RAM はもっと小さいと思われます。何も書き込んでいません。</translation>
    </message>
    <message>
        <source>The RAM's second half repeats its first: the RAM size chosen may be larger than the cartridge's RAM, whose bytes then appear twice in the file. Compare with a read of half the size.</source>
        <translation>RAM の後半が前半と同じです: 選んだ RAM サイズがカートリッジの RAM より大きく、ファイルに同じ内容が二度入っている可能性があります。半分のサイズで読み出した結果と比べてください。</translation>
    </message>
    <message>
        <source>Part of the cartridge's current save is what an empty bus shows (bytes %1 of %2 KiB): the RAM size chosen is probably larger than the cartridge's RAM, or it has none. Nothing was written.</source>
        <translation>カートリッジの現在のセーブの一部は空のバスが示す値です（%2 KiB 中のバイト %1）。選んだ RAM サイズがカートリッジの RAM より大きいか、RAM がないと思われます。何も書き込んでいません。</translation>
    </message>
    <message>
        <source>Part of the RAM read is what an empty bus shows (bytes %1 of %2 KiB): the RAM size chosen is probably larger than the cartridge's RAM. Nothing was saved.</source>
        <translation>読み出した RAM の一部は空のバスが示す値です（%2 KiB 中のバイト %1）。選んだ RAM サイズがカートリッジの RAM より大きいと思われます。何も保存していません。</translation>
    </message>
    <message>
        <source>Reading the cartridge's current save before writing...</source>
        <translation>書き込む前に、カートリッジの現在のセーブを読み込みます...</translation>
    </message>
    <message>
        <source>Could not read the cartridge's current save, so nothing was written.</source>
        <translation>カートリッジの現在のセーブを読み込めなかったため、何も書き込みませんでした。</translation>
    </message>
    <message>
        <source>Could not keep the cartridge's current save in %1, so nothing was written.</source>
        <translation>カートリッジの現在のセーブを %1 に保存できなかったため、何も書き込みませんでした。</translation>
    </message>
    <message>
        <source>The cartridge's current save is kept in %1</source>
        <translation>カートリッジの現在のセーブを %1 に保存しました</translation>
    </message>
    <message>
        <source>Reading the save back to compare it with the file...</source>
        <translation>ファイルと比較するため、セーブを読み戻します...</translation>
    </message>
    <message>
        <source>The save read back equals the file.</source>
        <translation>読み戻したセーブはファイルと一致しました。</translation>
    </message>
    <message>
        <source>The save could not be read back to check it.</source>
        <translation>確認のためのセーブの読み戻しができませんでした。</translation>
    </message>
    <message>
        <source>The save read back differs from the file at %1 offsets: %2</source>
        <translation>読み戻したセーブはファイルと %1 か所で異なります：%2</translation>
    </message>
    <message>
        <source>Writing the kept save back to the cartridge...</source>
        <translation>保存しておいたセーブをカートリッジに書き戻します...</translation>
    </message>
    <message>
        <source>The cartridge holds its previous save again; the file was not written to it.</source>
        <translation>カートリッジは元のセーブに戻りました。ファイルは書き込まれていません。</translation>
    </message>
    <message>
        <source>Writing the kept save back did not read back equal either; the previous save is in %1</source>
        <translation>元のセーブを書き戻しても読み戻しが一致しませんでした。元のセーブは %1 にあります</translation>
    </message>
    <message>
        <source>The kept save could not be written back to the cartridge and read again; the previous save is in %1</source>
        <translation>元のセーブをカートリッジに書き戻して読み直すことができませんでした。元のセーブは %1 にあります</translation>
    </message>
    <message>
        <source>Reading the cartridge back to compare it with the file...</source>
        <translation>ファイルと比較するため、カートリッジを読み戻します...</translation>
    </message>
    <message>
        <source>The cartridge could not be read back, so what was written is not checked.</source>
        <translation>カートリッジを読み戻せなかったため、書き込んだ内容を確認できません。</translation>
    </message>
    <message>
        <source>The cartridge reads back different from the file at %1 offsets (%2): it does not hold the file.</source>
        <translation>読み戻したカートリッジはファイルと %1 か所で異なります（%2）：カートリッジの内容はファイルと一致しません。</translation>
    </message>
    <message>
        <source>The cartridge reads back equal to the file.</source>
        <translation>読み戻したカートリッジはファイルと一致しました。</translation>
    </message>
    <message>
        <source>The cartridge's %1 reads the same in both halves, the file's does not: its flash chip is probably smaller than the image (%2 KiB).</source>
        <translation>カートリッジの %1 は前半と後半が同じに読めますが、ファイルではそうではありません: フラッシュチップがイメージ（%2 KiB）より小さいと思われます。</translation>
    </message>
    <message>
        <source>The cartridge holds the file's bytes but will not start as the file does: CPU $FFFA-$FFFF, where the console finds its start address, read %1 where the file's PRG ends in %2. The flash chip is probably larger than the image; write an image of the chip's size.</source>
        <translation>カートリッジはファイルのバイトを保持していますが、ファイルどおりには起動しません: 本体が開始アドレスを読む CPU $FFFA-$FFFF は %1 で、ファイルの PRG の末尾は %2 です。フラッシュチップがイメージより大きいと思われます。チップと同じサイズのイメージを書き込んでください。</translation>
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
        <source>The reader is busy with another run (the window or holvin-cli): nothing was sent to it. Try again when that run has ended.</source>
        <translation>リーダーは別の処理（ウィンドウまたは holvin-cli）で使用中です：何も送信していません。その処理が終わってからもう一度お試しください。</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>情報</translation>
    </message>
    <message>
        <source>Reader in use: </source>
        <translation>使用中のリーダー：</translation>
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
        <source>The mapper script %1 is not a file but a folder, a device or a pipe: no script can be read from it.</source>
        <translation>マッパースクリプト %1 はファイルではなく、フォルダ、デバイスまたはパイプです：スクリプトを読み込めません。</translation>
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
        <source>Cannot write %1: its folder is a reader's drive, which takes no files of its own. Choose another folder.</source>
        <translation>%1 に書き込めません：そのフォルダーはリーダーのドライブで、ほかのファイルを置けません。別のフォルダーを選んでください。</translation>
    </message>
    <message>
        <source>Cannot write %1: %2. Nothing was read; choose another name or folder.</source>
        <translation>%1 に書き込めません：%2。何も読み込んでいません。別の名前かフォルダーを選んでください。</translation>
    </message>
    <message>
        <source>it is a device, a pipe or a socket, not a file</source>
        <translation>デバイス、パイプ、またはソケットで、ファイルではありません</translation>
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
        <source>The mapper script %1 has no %2, so it cannot read this cartridge. Nothing was read.</source>
        <translation>マッパースクリプト %1 には %2 がないため、このカートリッジを読み出せません。何も読み出していません。</translation>
    </message>
    <message>
        <source>The mapper script %1 has no %2, so it reads no CHR: its boards keep their graphics in CHR RAM, which holds nothing to dump. Choose no CHR (NONE) and dump again. Nothing was read.</source>
        <translation>マッパースクリプト %1 には %2 がないため、CHR を読み出しません。そのボードはグラフィックを CHR RAM に置いており、ダンプする内容がありません。CHR をなし（NONE）にしてもう一度ダンプしてください。何も読み出していません。</translation>
    </message>
    <message>
        <source>The mapper script %1 has no %2, so what it would write could not be read back and checked. The cartridge was not touched.</source>
        <translation>マッパースクリプト %1 には %2 がないため、書き込んだ内容を読み戻して確認できません。カートリッジには触れていません。</translation>
    </message>
    <message>
        <source>The mapper script %1 failed while it checked whether its board has these sizes. Nothing was read.</source>
        <translation>マッパースクリプト %1 は、ボードがこのサイズを持つかの確認中にエラーになりました。何も読み出していません。</translation>
    </message>
    <message>
        <source>The mapper script %1 refuses these sizes: %2. Nothing was read.</source>
        <translation>マッパースクリプト %1 はこのサイズを受け付けません: %2。何も読み出していません。</translation>
    </message>
    <message>
        <source>The mapper script %1 has no %2, so this cartridge cannot be flashed with it. The cartridge was not touched.</source>
        <translation>マッパースクリプト %1 には %2 がないため、このカートリッジには書き込めません。カートリッジには触れていません。</translation>
    </message>
    <message>
        <source>The mapper script %1 failed while it checked whether its board holds this image. The cartridge was not touched.</source>
        <translation>マッパースクリプト %1 は、このイメージがボードに収まるかの確認中にエラーになりました。カートリッジには触れていません。</translation>
    </message>
    <message>
        <source>The mapper script %1 refuses this image: %2. The cartridge was not touched.</source>
        <translation>マッパースクリプト %1 はこのイメージを受け付けません: %2。カートリッジには触れていません。</translation>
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
    <message>
        <source>The cartridge is not erasing: %1 reads %2, neither blank (FF) nor the status of a flash chip that erases. It may not be a flash cartridge, or its chip did not take the erase.</source>
        <translation>カートリッジは消去していません：%1 は %2 を返し、空白（FF）でも消去中のフラッシュチップの状態でもありません。フラッシュカートリッジではないか、チップが消去コマンドを受け付けなかった可能性があります。</translation>
    </message>
    <message>
        <source>The cartridge did not finish erasing within %1 seconds; it may not be a flash cartridge.</source>
        <translation>カートリッジは %1 秒以内に消去を終えませんでした。フラッシュカートリッジではない可能性があります。</translation>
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
    <message>
        <source>The reader's firmware is being updated. Closing the window now would stop the update part-way and leave the reader in its boot loader.

Close the window when the update has ended?</source>
        <translation>リーダーのファームウェアを更新しています。今ウィンドウを閉じると更新が途中で止まり、リーダーはブートローダーのままになります。

更新が終わってからウィンドウを閉じますか？</translation>
    </message>
    <message>
        <source>The cartridge is being written. Closing the window now would stop the writing part-way and leave the cartridge holding part of the old and part of the new content.

Close the window when the writing has ended?</source>
        <translation>カートリッジに書き込んでいます。今ウィンドウを閉じると書き込みが途中で止まり、カートリッジには古い内容と新しい内容が混在したままになります。

書き込みが終わってからウィンドウを閉じますか？</translation>
    </message>
    <message>
        <source>Close when it has ended</source>
        <translation>終わってから閉じる</translation>
    </message>
    <message>
        <source>Keep the window open</source>
        <translation>ウィンドウを開いたままにする</translation>
    </message>
    <message>
        <source>The program was asked to end. It ends when this run has ended; asked again, it ends at once.</source>
        <translation>プログラムに終了が要求されました。この実行が終わると終了します。もう一度要求されるとすぐに終了します。</translation>
    </message>
    <message>
        <source>The window closes when this run has ended.</source>
        <translation>この処理が終わるとウィンドウを閉じます。</translation>
    </message>
</context>
<context>
    <name>UpdateThread</name>
    <message>
        <source>The reader is busy with another run (the window or holvin-cli): nothing was sent to it. Try again when that run has ended.</source>
        <translation>リーダーは別の処理（ウィンドウまたは holvin-cli）で使用中です：何も送信していません。その処理が終わってからもう一度お試しください。</translation>
    </message>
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
        <source>The firmware is written, but the command to leave the boot loader did not reach the reader, which stays in it. Update again to leave it.</source>
        <translation>ファームウェアは書き込まれましたが、ブートローダーを抜けるコマンドがリーダーに届かず、リーダーはブートローダーのままです。もう一度更新して抜けてください。</translation>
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
