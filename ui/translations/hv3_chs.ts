<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>FamicomThread</name>
    <message>
        <source>The reader is busy with another run (the window or holvin-cli): nothing was sent to it. Try again when that run has ended.</source>
        <translation>读卡器正被另一个任务（窗口或 holvin-cli）使用：没有向它发送任何命令。请在那个任务结束后重试。</translation>
    </message>
    <message>
        <source>Can not found Holvin.</source>
        <translation>找不到 Holvin 读卡器。</translation>
    </message>
    <message>
        <source>Initialize device error.</source>
        <translation>设备初始化错误。</translation>
    </message>
    <message>
        <source>Read device error,Please check device.</source>
        <translation>读取设备错误，请检查设备。</translation>
    </message>
    <message>
        <source>Current version is: </source>
        <translation>当前版本：</translation>
    </message>
    <message>
        <source>Reader in use: </source>
        <translation>使用的读卡器：</translation>
    </message>
    <message>
        <source>Some function not support this version of the firmware.</source>
        <translation>此版本的固件不支持部分功能。</translation>
    </message>
    <message>
        <source>Opem File error.</source>
        <translation>打开文件错误。</translation>
    </message>
    <message>
        <source>Load File error.</source>
        <translation>读取文件错误。</translation>
    </message>
    <message>
        <source>Save file error.</source>
        <translation>保存文件错误。</translation>
    </message>
    <message>
        <source>Dump incomplete: fewer bytes were read than the sizes ask for. Nothing was saved.</source>
        <translation>读取不完整：读到的字节数少于所设定的容量。未保存任何文件。</translation>
    </message>
    <message>
        <source>Read incomplete: fewer bytes were read than the RAM size asks for. Nothing was saved.</source>
        <translation>读取不完整：读到的字节数少于所设定的RAM容量。未保存任何文件。</translation>
    </message>
    <message>
        <source>The reader stopped answering: %1. Check that it is still connected, then try again.</source>
        <translation>读卡器没有回应：%1。请检查它是否仍然连接，然后重试。</translation>
    </message>
    <message>
        <source>writing %1 failed (%2)</source>
        <translation>写入 %1 失败（%2）</translation>
    </message>
    <message>
        <source>reading %1 failed (%2)</source>
        <translation>读取 %1 失败（%2）</translation>
    </message>
    <message>
        <source>only %1 of %2 bytes could be written to %3</source>
        <translation>%3 只写入了 %2 字节中的 %1 字节</translation>
    </message>
    <message>
        <source>reading %1 delivered %2 of %3 bytes</source>
        <translation>读取 %1 只得到 %3 字节中的 %2 字节</translation>
    </message>
    <message>
        <source>Cannot save %1: %2.</source>
        <translation>无法保存 %1：%2。</translation>
    </message>
    <message>
        <source>Cannot save %1: it is a device, a pipe or a socket, not a file.</source>
        <translation>无法保存 %1：它是设备、管道或套接字，不是文件。</translation>
    </message>
    <message>
        <source>%1 KiB of PRG and %2 KiB of CHR is more than an iNES or NES 2.0 header can describe (at most %3 KiB of PRG and %4 KiB of CHR). Nothing was read.</source>
        <translation>%1 KiB 的 PRG 和 %2 KiB 的 CHR 超出了 iNES 或 NES 2.0 文件头所能描述的范围（PRG 最多 %3 KiB，CHR 最多 %4 KiB）。未读取任何数据。</translation>
    </message>
    <message>
        <source>Start dump PRG...</source>
        <translation>开始读取 PRG...</translation>
    </message>
    <message>
        <source>Dump PRG finish.</source>
        <translation>PRG 读取完成。</translation>
    </message>
    <message>
        <source>Start dump CHR...</source>
        <translation>开始读取 CHR...</translation>
    </message>
    <message>
        <source>Dump CHR finish.</source>
        <translation>CHR 读取完成。</translation>
    </message>
    <message>
        <source>Start erase PRG...</source>
        <translation>开始擦除 PRG...</translation>
    </message>
    <message>
        <source>Erase PRG finish.</source>
        <translation>PRG 擦除完成。</translation>
    </message>
    <message>
        <source>Start erase CHR...</source>
        <translation>开始擦除 CHR...</translation>
    </message>
    <message>
        <source>Erase CHR finish.</source>
        <translation>CHR 擦除完成。</translation>
    </message>
    <message>
        <source>Start flash PRG...</source>
        <translation>开始烧录 PRG...</translation>
    </message>
    <message>
        <source>Flash PRG finish.</source>
        <translation>PRG 烧录完成。</translation>
    </message>
    <message>
        <source>Start flash CHR...</source>
        <translation>开始烧录 CHR...</translation>
    </message>
    <message>
        <source>Flash CHR finish.</source>
        <translation>CHR 烧录完成。</translation>
    </message>
    <message>
        <source>Start read SRAM...</source>
        <translation>开始读取 SRAM...</translation>
    </message>
    <message>
        <source>SRAM read finish.</source>
        <translation>SRAM 读取完成。</translation>
    </message>
    <message>
        <source>Start write SRAM...</source>
        <translation>开始写入 SRAM...</translation>
    </message>
    <message>
        <source>SRAM write finish.</source>
        <translation>SRAM 写入完成。</translation>
    </message>
    <message>
        <source>Unknow operate!</source>
        <translation>未知的操作！</translation>
    </message>
    <message>
        <source>dump core script error
</source>
        <translation>核心脚本错误
</translation>
    </message>
    <message>
        <source>The reader is in its boot loader, which cannot reach the cartridge. Update the firmware on the firmware page to leave it, then try again.</source>
        <translation>读卡器处于引导程序（Boot）模式，无法访问卡带。请在固件页面更新固件以退出该模式，然后重试。</translation>
    </message>
    <message>
        <source>The file %1 holds %2 bytes, more than any cartridge image. The cartridge was not touched.</source>
        <translation>文件 %1 有 %2 字节，超过任何卡带映像的大小。未对卡带进行任何操作。</translation>
    </message>
    <message>
        <source>The file %1 holds %2 bytes, too few for a cartridge image. The cartridge was not touched.</source>
        <translation>文件 %1 只有 %2 字节，不足以构成卡带映像。未对卡带进行任何操作。</translation>
    </message>
    <message>
        <source>%1 is a device, a pipe or a socket, not a file. The cartridge was not touched.</source>
        <translation>%1 是设备、管道或套接字，不是文件。未对卡带进行任何操作。</translation>
    </message>
    <message>
        <source>The file %1 holds %2 bytes, fewer than the %3 bytes of RAM chosen. Nothing was written.</source>
        <translation>文件 %1 只有 %2 字节，少于所选的 %3 字节 RAM 容量。未写入任何数据。</translation>
    </message>
    <message>
        <source>The file %1 holds %2 bytes, more than the %3 bytes of RAM chosen: only the first %3 are written.</source>
        <translation>文件 %1 有 %2 字节，多于所选的 %3 字节 RAM 容量：只写入前 %3 字节。</translation>
    </message>
    <message>
        <source>The file's header counts no PRG, so there is nothing to write. The cartridge was not touched.</source>
        <translation>文件头中的 PRG 容量为 0，没有可写入的内容。未对卡带进行任何操作。</translation>
    </message>
    <message>
        <source>The file's header says a 512-byte trainer comes before the PRG; a cartridge has no place for it. The cartridge was not touched.</source>
        <translation>文件头表明 PRG 之前带有 512 字节的 trainer，卡带上没有存放它的位置。卡带未被改动。</translation>
    </message>
    <message>
        <source>The file's NES 2.0 header names a mapper above 255, or more than 255 units of PRG or CHR, which Flash ROM does not write. The cartridge was not touched.</source>
        <translation>文件的 NES 2.0 文件头指定了大于 255 的 mapper，或超过 255 个单位的 PRG 或 CHR，烧录不支持写入。卡带未被改动。</translation>
    </message>
    <message>
        <source>The file %1 holds %2 bytes after the PRG and CHR its header counts; they are not written.</source>
        <translation>文件 %1 在文件头所记的 PRG 和 CHR 之后还有 %2 字节；这些字节不会写入。</translation>
    </message>
    <message>
        <source>The file holds %1 bytes, fewer than its header counts (16 + %2 PRG + %3 CHR = %4 bytes). The cartridge was not touched.</source>
        <translation>文件只有 %1 字节，少于其文件头所标明的大小（16 + %2 PRG + %3 CHR = %4 字节）。未对卡带进行任何操作。</translation>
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
        <translation>四屏</translation>
    </message>
    <message>
        <source>by mapper</source>
        <translation>由 Mapper 决定</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>有</translation>
    </message>
    <message>
        <source>no</source>
        <translation>无</translation>
    </message>
    <message>
        <source>Verified against the cartridge list: %1 (board %2, PCB %3).</source>
        <translation>已与卡带列表核对一致：%1（电路板 %2，PCB %3）。</translation>
    </message>
    <message>
        <source>Matches %1 (board %2, PCB %3), an entry the cartridge list marks as a bad dump; not verified.</source>
        <translation>与 %1（电路板 %2，PCB %3）一致，但卡带列表将该条目标记为不良转储；未能验证。</translation>
    </message>
    <message>
        <source>PRG matches %1 (board %2, PCB %3) but CHR does not: the contacts may be dirty or the CHR size wrong.</source>
        <translation>PRG 与 %1（电路板 %2，PCB %3）一致，但 CHR 不一致：可能是触点脏污或 CHR 容量设置错误。</translation>
    </message>
    <message>
        <source>Not in the cartridge list: this dump cannot be verified.</source>
        <translation>卡带列表中没有此条目：无法验证此次读取。</translation>
    </message>
    <message>
        <source>PRG CRC-32: %1, CHR CRC-32: %2</source>
        <translation>PRG CRC-32：%1，CHR CRC-32：%2</translation>
    </message>
    <message>
        <source>The PRG's second half repeats its first: the chosen PRG size may be too large.</source>
        <translation>PRG 的后半部分与前半部分相同：所选的 PRG 容量可能过大。</translation>
    </message>
    <message>
        <source>The CHR's second half repeats its first: the chosen CHR size may be too large.</source>
        <translation>CHR 的后半部分与前半部分相同：所选的 CHR 容量可能过大。</translation>
    </message>
    <message>
        <source>The saved header takes the list's mirroring (%1) and battery (%2).</source>
        <translation>保存的文件头采用列表中的镜像方式（%1）和电池（%2）。</translation>
    </message>
    <message>
        <source>The saved header takes the list's battery (%1) and keeps the mirroring chosen (%2).</source>
        <translation>保存的文件头采用列表中的电池（%1），并保留所选的镜像方式（%2）。</translation>
    </message>
    <message>
        <source>The file does not begin with an iNES header (&quot;NES&quot; and 1A), so the sizes of its PRG and CHR are not known. The cartridge was not touched.</source>
        <translation>文件开头没有 iNES 文件头（“NES”和 1A），因此无法得知其 PRG 和 CHR 的大小。卡带未被改动。</translation>
    </message>
    <message>
        <source>Reading the current save a second time to check the first read...</source>
        <translation>再次读取当前存档，以检查第一次读取……</translation>
    </message>
    <message>
        <source>The two reads of the cartridge's current save differ at %1 offsets (%2): the connection is not reliable. Clean the contacts and try again; nothing was written.</source>
        <translation>两次读取卡带当前存档的结果在 %1 处不同（%2）：连接不可靠。请清洁触点后重试；未写入任何内容。</translation>
    </message>
    <message>
        <source>The cartridge's %1 chip is %2 KiB, smaller than an image can state: the %3 KiB read hold it %4 times over.</source>
        <translation>卡带的 %1 芯片为 %2 KiB，小于映像文件能表示的大小：读取的 %3 KiB 中将它重复了 %4 次。</translation>
    </message>
    <message>
        <source>Reading the RAM a second time to check the first read...</source>
        <translation>再次读取 RAM 以核对第一次读取的结果...</translation>
    </message>
    <message>
        <source>The two reads of the RAM differ at %1 offsets (%2): the connection is not reliable. Clean the contacts and try again; nothing was saved.</source>
        <translation>两次读取的 RAM 有 %1 处不同（%2）：连接不可靠。请清洁触点后重试；未保存任何文件。</translation>
    </message>
    <message>
        <source>The cartridge answered with no RAM at %1: every byte read is what an empty bus shows. Nothing was saved.</source>
        <translation>卡带在 %1 没有 RAM 应答：读到的每个字节都是空总线的值。未保存任何文件。</translation>
    </message>
    <message>
        <source>Both reads of the RAM agree.</source>
        <translation>两次读取的 RAM 一致。</translation>
    </message>
    <message>
        <source>Read incomplete: the mapper script reads %1 of the %2 bytes of the RAM size chosen; the cartridge's RAM is probably smaller. Nothing was saved.</source>
        <translation>读取不完整：映射器脚本只读取所选 RAM 大小 %2 字节中的 %1 字节；卡带的 RAM 可能更小。未保存任何内容。</translation>
    </message>
    <message>
        <source>The mapper script reads %1 of the %2 bytes of the RAM size chosen from the cartridge's current save; the cartridge's RAM is probably smaller. Nothing was written.</source>
        <translation>映射器脚本从卡带当前存档中只读取所选 RAM 大小 %2 字节中的 %1 字节；卡带的 RAM 可能更小。未写入任何内容。</translation>
    </message>
    <message>
        <source>The RAM's second half repeats its first: the RAM size chosen may be larger than the cartridge's RAM, whose bytes then appear twice in the file. Compare with a read of half the size.</source>
        <translation>RAM 的后半部分与前半部分相同：所选的 RAM 大小可能大于卡带的 RAM，文件中会出现两份相同的内容。请与一半大小的读取结果比较。</translation>
    </message>
    <message>
        <source>Part of the cartridge's current save is what an empty bus shows (bytes %1 of %2 KiB): the RAM size chosen is probably larger than the cartridge's RAM, or it has none. Nothing was written.</source>
        <translation>卡带当前存档的一部分是空总线的值（%2 KiB 中的字节 %1）：所选的 RAM 大小可能大于卡带的 RAM，或卡带没有 RAM。未写入任何内容。</translation>
    </message>
    <message>
        <source>Part of the RAM read is what an empty bus shows (bytes %1 of %2 KiB): the RAM size chosen is probably larger than the cartridge's RAM. Nothing was saved.</source>
        <translation>读取的 RAM 有一部分是空总线的值（%2 KiB 中的字节 %1）：所选的 RAM 大小可能大于卡带的 RAM。未保存任何内容。</translation>
    </message>
    <message>
        <source>Reading the cartridge's current save before writing...</source>
        <translation>写入前先读取卡带当前的存档...</translation>
    </message>
    <message>
        <source>Could not read the cartridge's current save, so nothing was written.</source>
        <translation>无法读取卡带当前的存档，因此未写入任何数据。</translation>
    </message>
    <message>
        <source>Could not keep the cartridge's current save in %1, so nothing was written.</source>
        <translation>无法将卡带当前的存档保存到 %1，因此未写入任何数据。</translation>
    </message>
    <message>
        <source>The cartridge's current save is kept in %1</source>
        <translation>卡带当前的存档已保存到 %1</translation>
    </message>
    <message>
        <source>Reading the save back to compare it with the file...</source>
        <translation>回读存档以与文件比较...</translation>
    </message>
    <message>
        <source>The save read back equals the file.</source>
        <translation>回读的存档与文件一致。</translation>
    </message>
    <message>
        <source>The save could not be read back to check it.</source>
        <translation>无法回读存档进行核对。</translation>
    </message>
    <message>
        <source>The save read back differs from the file at %1 offsets: %2</source>
        <translation>回读的存档与文件有 %1 处不同：%2</translation>
    </message>
    <message>
        <source>Writing the kept save back to the cartridge...</source>
        <translation>正在将保存的原存档写回卡带...</translation>
    </message>
    <message>
        <source>The cartridge holds its previous save again; the file was not written to it.</source>
        <translation>卡带已恢复为原来的存档；文件未能写入卡带。</translation>
    </message>
    <message>
        <source>Writing the kept save back did not read back equal either; the previous save is in %1</source>
        <translation>写回原存档后回读仍不一致；原来的存档保存在 %1</translation>
    </message>
    <message>
        <source>The kept save could not be written back to the cartridge and read again; the previous save is in %1</source>
        <translation>无法把原存档写回卡带并再次读出；原来的存档保存在 %1</translation>
    </message>
    <message>
        <source>Reading the cartridge back to compare it with the file...</source>
        <translation>回读卡带以与文件比较...</translation>
    </message>
    <message>
        <source>The cartridge could not be read back, so what was written is not checked.</source>
        <translation>无法回读卡带，因此无法核对写入的内容。</translation>
    </message>
    <message>
        <source>The cartridge reads back different from the file at %1 offsets (%2): it does not hold the file.</source>
        <translation>回读的卡带与文件有 %1 处不同（%2）：卡带中的内容不是该文件。</translation>
    </message>
    <message>
        <source>The cartridge reads back equal to the file.</source>
        <translation>回读的卡带与文件一致。</translation>
    </message>
    <message>
        <source>The cartridge's %1 reads the same in both halves, the file's does not: its flash chip is probably smaller than the image (%2 KiB).</source>
        <translation>卡带的 %1 前后两半读出相同，而文件的并不相同：其闪存芯片可能小于映像（%2 KiB）。</translation>
    </message>
    <message>
        <source>The cartridge holds the file's bytes but will not start as the file does: CPU $FFFA-$FFFF, where the console finds its start address, read %1 where the file's PRG ends in %2. The flash chip is probably larger than the image; write an image of the chip's size.</source>
        <translation>卡带已写入文件的全部字节，但无法像文件那样启动：主机读取起始地址的 CPU $FFFA-$FFFF 读出 %1，而文件的 PRG 结尾为 %2。闪存芯片可能比映像大；请写入与芯片大小相同的映像。</translation>
    </message>
</context>
<context>
    <name>FirmwareUpdateTab</name>
    <message>
        <source>Update Firmware</source>
        <translation>升级固件</translation>
    </message>
    <message>
        <source>Press &quot;Update Firmware&quot; to update firmware.</source>
        <translation>按“升级固件”升级固件。</translation>
    </message>
    <message>
        <source>Starting update firmware , pelase wait...</source>
        <translation>开始升级固件，请稍候...</translation>
    </message>
    <message>
        <source>&gt;Operation failure.</source>
        <translation>&gt;操作失败。</translation>
    </message>
    <message>
        <source>&gt;Success!</source>
        <translation>&gt;成功！</translation>
    </message>
    <message>
        <source>The reader is busy with a cartridge operation.</source>
        <translation>读卡器正在进行卡带操作，请稍候。</translation>
    </message>
</context>
<context>
    <name>MainTab</name>
    <message>
        <source>The reader is busy with another run (the window or holvin-cli): nothing was sent to it. Try again when that run has ended.</source>
        <translation>读卡器正被另一个任务（窗口或 holvin-cli）使用：没有向它发送任何命令。请在那个任务结束后重试。</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>Reader in use: </source>
        <translation>使用的读卡器：</translation>
    </message>
    <message>
        <source>Dump</source>
        <translation>读取</translation>
    </message>
    <message>
        <source>Read RAM</source>
        <translation>读取存档</translation>
    </message>
    <message>
        <source>FLASH</source>
        <translation>烧录</translation>
    </message>
    <message>
        <source>Write RAM</source>
        <translation>写入存档</translation>
    </message>
    <message>
        <source>Show cartridge information!</source>
        <translation>显示卡带信息！</translation>
    </message>
    <message>
        <source>Dump ROM from cartridge!</source>
        <translation>从卡带读取 ROM！</translation>
    </message>
    <message>
        <source>Read SRAM from cartridge!</source>
        <translation>从卡带读取 SRAM！</translation>
    </message>
    <message>
        <source>Flash ROM to a writeable cartridge!</source>
        <translation>将 ROM 烧录到可写卡带！</translation>
    </message>
    <message>
        <source>Write SRAM to cartridge!</source>
        <translation>将 SRAM 写入卡带！</translation>
    </message>
    <message>
        <source>Brimsel Driver Series for FC/NES 3.0 started.</source>
        <translation>Brimsel FC/NES 驱动系列 3.0 已启动。</translation>
    </message>
    <message>
        <source>&gt;Operation failure.</source>
        <translation>&gt;操作失败。</translation>
    </message>
    <message>
        <source>&gt;Success!</source>
        <translation>&gt;成功！</translation>
    </message>
    <message>
        <source>The reader is busy with a firmware update.</source>
        <translation>读卡器正在升级固件，请稍候。</translation>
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
        <translation>映射器脚本 %1 不是文件，而是文件夹、设备或管道：无法从中读取脚本。</translation>
    </message>
    <message>
        <source>Not exists script file :</source>
        <translation>脚本文件不存在：</translation>
    </message>
    <message>
        <source>Please set ram size.</source>
        <translation>请设置 RAM 大小。</translation>
    </message>
    <message>
        <source>Cannot write %1: its folder is a reader's drive, which takes no files of its own. Choose another folder.</source>
        <translation>无法写入 %1：它所在的文件夹是读卡器的驱动器，不接受其他文件。请选择其他文件夹。</translation>
    </message>
    <message>
        <source>Cannot write %1: %2. Nothing was read; choose another name or folder.</source>
        <translation>无法写入 %1：%2。尚未读取任何内容；请选择其他文件名或文件夹。</translation>
    </message>
    <message>
        <source>it is a device, a pipe or a socket, not a file</source>
        <translation>它是设备、管道或套接字，不是文件</translation>
    </message>
    <message>
        <source>Read ROM to...</source>
        <translation>将 ROM 保存到...</translation>
    </message>
    <message>
        <source>FC/NES Rom (*.nes)</source>
        <translation>FC/NES 游戏 (*.nes)</translation>
    </message>
    <message>
        <source>Read SRAM to...</source>
        <translation>将 SRAM 保存到...</translation>
    </message>
    <message>
        <source>FC/NES Save (*.sav)</source>
        <translation>FC/NES 存档 (*.sav)</translation>
    </message>
    <message>
        <source>Get ROM File.</source>
        <translation>选择 ROM 文件。</translation>
    </message>
    <message>
        <source>FC/NES ROM Files (*.nes)</source>
        <translation>FC/NES ROM 文件 (*.nes)</translation>
    </message>
    <message>
        <source>Get Save File.</source>
        <translation>选择存档文件。</translation>
    </message>
    <message>
        <source>FC/NES Save Files (*.sav)</source>
        <translation>FC/NES 存档文件 (*.sav)</translation>
    </message>
    <message>
        <source>Reading data from ROM to file:</source>
        <translation>正在从 ROM 读取数据到文件：</translation>
    </message>
    <message>
        <source>Reading save to file:</source>
        <translation>正在读取存档到文件：</translation>
    </message>
    <message>
        <source>Writing rom to cartridge from file:</source>
        <translation>正在从文件烧录 ROM 到卡带：</translation>
    </message>
    <message>
        <source>Writing save to cartridge from file:</source>
        <translation>正在从文件写入存档到卡带：</translation>
    </message>
    <message>
        <source>Can not found Holvin.</source>
        <translation>找不到 Holvin 读卡器。</translation>
    </message>
    <message>
        <source>Initialize device error.</source>
        <translation>设备初始化错误。</translation>
    </message>
    <message>
        <source>Read ROM error.</source>
        <translation>读取 ROM 错误。</translation>
    </message>
    <message>
        <source>Can not auto detect cartridge information.</source>
        <translation>无法自动识别卡带信息。</translation>
    </message>
    <message>
        <source><byte value="xd"/>
--Cartridge information--</source>
        <translation><byte value="xd"/>
--卡带信息--</translation>
    </message>
    <message>
        <source>Description: </source>
        <translation>描述：</translation>
    </message>
    <message>
        <source>Title: </source>
        <translation>标题：</translation>
    </message>
    <message>
        <source>Year: </source>
        <translation>年份：</translation>
    </message>
    <message>
        <source>Publisher: </source>
        <translation>发行商：</translation>
    </message>
    <message>
        <source>PRG Size: </source>
        <translation>PRG 大小：</translation>
    </message>
    <message>
        <source>CHR Size: </source>
        <translation>CHR 大小：</translation>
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
        <translation>映射器脚本 %1 中没有 %2，无法读取此卡带。未读取任何内容。</translation>
    </message>
    <message>
        <source>The mapper script %1 has no %2, so it reads no CHR: its boards keep their graphics in CHR RAM, which holds nothing to dump. Choose no CHR (NONE) and dump again. Nothing was read.</source>
        <translation>映射器脚本 %1 中没有 %2，因此不读取 CHR：其电路板的图形存放在 CHR RAM 中，没有可导出的内容。请将 CHR 选为无（NONE）后重新导出。未读取任何内容。</translation>
    </message>
    <message>
        <source>The mapper script %1 has no %2, so what it would write could not be read back and checked. The cartridge was not touched.</source>
        <translation>映射器脚本 %1 中没有 %2，写入的内容将无法回读校验。卡带未被改动。</translation>
    </message>
    <message>
        <source>The mapper script %1 failed while it checked whether its board has these sizes. Nothing was read.</source>
        <translation>映射器脚本 %1 在检查其电路板是否有这些容量时出错。未读取任何内容。</translation>
    </message>
    <message>
        <source>The mapper script %1 refuses these sizes: %2. Nothing was read.</source>
        <translation>映射器脚本 %1 拒绝这些容量：%2。未读取任何内容。</translation>
    </message>
    <message>
        <source>The mapper script %1 has no %2, so this cartridge cannot be flashed with it. The cartridge was not touched.</source>
        <translation>映射器脚本 %1 中没有 %2，无法用它烧录此卡带。卡带未被改动。</translation>
    </message>
    <message>
        <source>The mapper script %1 failed while it checked whether its board holds this image. The cartridge was not touched.</source>
        <translation>映射器脚本 %1 在检查其电路板能否容纳此映像时出错。卡带未被改动。</translation>
    </message>
    <message>
        <source>The mapper script %1 refuses this image: %2. The cartridge was not touched.</source>
        <translation>映射器脚本 %1 拒绝此映像：%2。卡带未被改动。</translation>
    </message>
    <message>
        <source>Start dump PRG...</source>
        <translation>开始读取 PRG...</translation>
    </message>
    <message>
        <source>Dump PRG finish.</source>
        <translation>PRG 读取完成。</translation>
    </message>
    <message>
        <source>Start dump CHR...</source>
        <translation>开始读取 CHR...</translation>
    </message>
    <message>
        <source>Dump CHR finish.</source>
        <translation>CHR 读取完成。</translation>
    </message>
    <message>
        <source>Start erase PRG...</source>
        <translation>开始擦除 PRG...</translation>
    </message>
    <message>
        <source>Erase PRG finish.</source>
        <translation>PRG 擦除完成。</translation>
    </message>
    <message>
        <source>Start erase CHR...</source>
        <translation>开始擦除 CHR...</translation>
    </message>
    <message>
        <source>Erase CHR finish.</source>
        <translation>CHR 擦除完成。</translation>
    </message>
    <message>
        <source>Start flash PRG...</source>
        <translation>开始烧录 PRG...</translation>
    </message>
    <message>
        <source>Flash PRG finish.</source>
        <translation>PRG 烧录完成。</translation>
    </message>
    <message>
        <source>Start flash CHR...</source>
        <translation>开始烧录 CHR...</translation>
    </message>
    <message>
        <source>Flash CHR finish.</source>
        <translation>CHR 烧录完成。</translation>
    </message>
    <message>
        <source>Start read SRAM...</source>
        <translation>开始读取 SRAM...</translation>
    </message>
    <message>
        <source>SRAM read finish.</source>
        <translation>SRAM 读取完成。</translation>
    </message>
    <message>
        <source>Start write SRAM...</source>
        <translation>开始写入 SRAM...</translation>
    </message>
    <message>
        <source>SRAM write finish.</source>
        <translation>SRAM 写入完成。</translation>
    </message>
    <message>
        <source>Unknow operate!</source>
        <translation>未知的操作！</translation>
    </message>
    <message>
        <source>dump core script error
</source>
        <translation>核心脚本错误
</translation>
    </message>
    <message>
        <source>The cartridge is not erasing: %1 reads %2, neither blank (FF) nor the status of a flash chip that erases. It may not be a flash cartridge, or its chip did not take the erase.</source>
        <translation>卡带没有在擦除：%1 读出 %2，既不是空白（FF），也不是正在擦除的闪存芯片的状态。它可能不是闪存卡带，或者其芯片没有接受擦除命令。</translation>
    </message>
    <message>
        <source>The cartridge did not finish erasing within %1 seconds; it may not be a flash cartridge.</source>
        <translation>卡带在 %1 秒内未完成擦除；它可能不是闪存卡带。</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>MMC TYPE:</source>
        <translation>MMC 类型：</translation>
    </message>
    <message>
        <source>PRG SIZE:</source>
        <translation>PRG 大小：</translation>
    </message>
    <message>
        <source>CHR SIZE:</source>
        <translation>CHR 大小：</translation>
    </message>
    <message>
        <source>RAM SIZE:</source>
        <translation>RAM 大小：</translation>
    </message>
    <message>
        <source>Enable old NES adapter support</source>
        <translation>启用旧版 NES 转接器支持</translation>
    </message>
</context>
<context>
    <name>TabAbout</name>
    <message>
        <source>Brimsel Cartridge Driver/Dumper</source>
        <translation>Brimsel 卡带驱动/读取器</translation>
    </message>
    <message>
        <source>* Squirrel 3.1 language engine, Holvin&#x27;s own implementation, Copyright (C) 2026
  The Holvin developers

* Qt 5.15 Copyright (C) The Qt Company Ltd. and other contributors
  The Qt Company Ltd.</source>
        <translation>* Squirrel 3.1 语言引擎，Holvin 自行实现，Copyright (C) 2026
  The Holvin developers

* Qt 5.15 Copyright (C) The Qt Company Ltd. 及其他贡献者
  The Qt Company Ltd.</translation>
    </message>
    <message>
        <source>Holvin 3.0</source>
        <translation>Holvin 3.0</translation>
    </message>
    <message>
        <source>Web site: </source>
        <translation>网站：</translation>
    </message>
    <message>
        <source>Email: </source>
        <translation>电子邮件：</translation>
    </message>
    <message>
        <source>Read me: </source>
        <translation>自述文件：</translation>
    </message>
    <message>
        <source>Guides: </source>
        <translation>使用指南：</translation>
    </message>
    <message>
        <source>This program and device, called set, enables to:
- make game backups from owned cartridges and play them on PC,
- transfer game saves between cartridge and PC,
- test written by yourself games directly on console 
  (rewritable cartridge required).
</source>
        <translation>本程序与设备配套使用，可以：
- 备份自己拥有的卡带中的游戏，并在电脑上游玩，
- 在卡带与电脑之间传输游戏存档，
- 直接在主机上测试自己编写的游戏 
  （需要可重写卡带）。
</translation>
    </message>
</context>
<context>
    <name>TabDialog</name>
    <message>
        <source>Holvin 3.0 build - </source>
        <translation>Holvin 3.0 构建 - </translation>
    </message>
    <message>
        <source>FC</source>
        <translation>FC</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>升级</translation>
    </message>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>The reader's firmware is being updated. Closing the window now would stop the update part-way and leave the reader in its boot loader.

Close the window when the update has ended?</source>
        <translation>正在更新读卡器的固件。现在关闭窗口会使更新中途停止，读卡器将停留在引导程序中。

是否在更新结束后关闭窗口？</translation>
    </message>
    <message>
        <source>The cartridge is being written. Closing the window now would stop the writing part-way and leave the cartridge holding part of the old and part of the new content.

Close the window when the writing has ended?</source>
        <translation>正在写入卡带。现在关闭窗口会使写入中途停止，卡带中将一部分是旧内容、一部分是新内容。

是否在写入结束后关闭窗口？</translation>
    </message>
    <message>
        <source>Close when it has ended</source>
        <translation>结束后关闭</translation>
    </message>
    <message>
        <source>Keep the window open</source>
        <translation>保持窗口打开</translation>
    </message>
    <message>
        <source>The program was asked to end. It ends when this run has ended; asked again, it ends at once.</source>
        <translation>程序被要求结束。它将在本次运行结束后结束；再次要求时立即结束。</translation>
    </message>
    <message>
        <source>The window closes when this run has ended.</source>
        <translation>本次运行结束后窗口将关闭。</translation>
    </message>
</context>
<context>
    <name>UpdateThread</name>
    <message>
        <source>The reader is busy with another run (the window or holvin-cli): nothing was sent to it. Try again when that run has ended.</source>
        <translation>读卡器正被另一个任务（窗口或 holvin-cli）使用：没有向它发送任何命令。请在那个任务结束后重试。</translation>
    </message>
    <message>
        <source>Can not found Holvin.</source>
        <translation>找不到 Holvin 读卡器。</translation>
    </message>
    <message>
        <source>Read device error,Please check device.</source>
        <translation>读取设备错误，请检查设备。</translation>
    </message>
    <message>
        <source>Current version is: </source>
        <translation>当前版本：</translation>
    </message>
    <message>
        <source>Reader in use: </source>
        <translation>使用的读卡器：</translation>
    </message>
    <message>
        <source>Firmware is the latest version,
Do not need update firmware.</source>
        <translation>固件已是最新版本，
无需升级固件。</translation>
    </message>
    <message>
        <source>Device error,Please check device.</source>
        <translation>设备错误，请检查设备。</translation>
    </message>
    <message>
        <source>Unknow firmware.</source>
        <translation>未知的固件。</translation>
    </message>
    <message>
        <source>updating...</source>
        <translation>正在升级...</translation>
    </message>
    <message>
        <source>Update firmware successful.</source>
        <translation>固件升级成功。</translation>
    </message>
    <message>
        <source>The firmware is written, but the command to leave the boot loader did not reach the reader, which stays in it. Update again to leave it.</source>
        <translation>固件已写入，但离开引导程序的命令没有到达读卡器，读卡器仍处于引导程序中。请再次更新以离开引导程序。</translation>
    </message>
    <message>
        <source>Upgrade firmware failed!</source>
        <translation>固件升级失败！</translation>
    </message>
    <message>
        <source>This firmware image is not for this reader. Nothing was written.</source>
        <translation>此固件映像不适用于该读卡器，未写入任何内容。</translation>
    </message>
</context>
</TS>
