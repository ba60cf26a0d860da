<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
    <context>
        <name>DiskPerformanceTabWidget</name>
        <message>
            <source>读数据合计:</source>
            <translation>Total read:</translation>
        </message>
        <message>
            <source>写数据合计:</source>
            <translation>Total written:</translation>
        </message>
        <message>
            <source>当前传输速度:</source>
            <translation>Current transfer rate:</translation>
        </message>
        <message>
            <source>平均传输速度:</source>
            <translation>Average transfer rate:</translation>
        </message>
        <message>
            <source>最大传输速度:</source>
            <translation>Peak transfer rate:</translation>
        </message>
        <message>
            <source>当前磁盘活动性:</source>
            <translation>Current disk activity:</translation>
        </message>
        <message>
            <source>平均磁盘活动性:</source>
            <translation>Average disk activity:</translation>
        </message>
        <message>
            <source>选择磁盘，打开「磁盘性能」，等待大约 1 秒开始实时采样。</source>
            <translation>Select a disk, open Disk Performance and wait about 1 second for live sampling to start.</translation>
        </message>
        <message>
            <source>磁盘活动性 (%)</source>
            <translation>Disk activity (%)</translation>
        </message>
        <message>
            <source>传输速度 (MB/s)</source>
            <translation>Transfer rate (MB/s)</translation>
        </message>
    </context>
    <context>
        <name>Kestrova</name>
        <message>
            <source>字节</source>
            <translation>bytes</translation>
        </message>
        <message>
            <source>SATA 版本</source>
            <translation>SATA version</translation>
        </message>
        <message>
            <source>卷</source>
            <translation>Volume</translation>
        </message>
        <message>
            <source>未检测到</source>
            <translation>Not detected</translation>
        </message>
        <message>
            <source>硬盘摘要</source>
            <translation>Disk summary</translation>
        </message>
        <message>
            <source>磁盘号</source>
            <translation>Disk number</translation>
        </message>
        <message>
            <source>型号</source>
            <translation>Model</translation>
        </message>
        <message>
            <source>序列号</source>
            <translation>Serial number</translation>
        </message>
        <message>
            <source>固件</source>
            <translation>Firmware</translation>
        </message>
        <message>
            <source>接口</source>
            <translation>Interface</translation>
        </message>
        <message>
            <source>总容量</source>
            <translation>Total capacity</translation>
        </message>
        <message>
            <source>控制器 / 链路</source>
            <translation>Controller / link</translation>
        </message>
        <message>
            <source>ATA 信息</source>
            <translation>ATA information</translation>
        </message>
        <message>
            <source>介质类型</source>
            <translation>Media type</translation>
        </message>
        <message>
            <source>设备路径</source>
            <translation>Device path</translation>
        </message>
        <message>
            <source>逻辑扇区大小</source>
            <translation>Logical sector size</translation>
        </message>
        <message>
            <source>物理扇区大小</source>
            <translation>Physical sector size</translation>
        </message>
        <message>
            <source>SMART 支持</source>
            <translation>SMART supported</translation>
        </message>
        <message>
            <source>SMART 已启用</source>
            <translation>SMART enabled</translation>
        </message>
        <message>
            <source>Sanitize 允许 ACS-3 命令</source>
            <translation>Sanitize (ACS-3 commands allowed)</translation>
        </message>
        <message>
            <source>状态</source>
            <translation>Status</translation>
        </message>
        <message>
            <source>SATA 功能</source>
            <translation>SATA features</translation>
        </message>
        <message>
            <source>NCQ 原生命令队列</source>
            <translation>NCQ (native command queuing)</translation>
        </message>
        <message>
            <source>TRIM / SSD 修剪</source>
            <translation>TRIM (SSD trim)</translation>
        </message>
        <message>
            <source>Hot-Plug 热插拔</source>
            <translation>Hot-plug</translation>
        </message>
        <message>
            <source>DMA 直接内存访问</source>
            <translation>DMA (direct memory access)</translation>
        </message>
        <message>
            <source>DIPM 设备级电源管理</source>
            <translation>DIPM (device-initiated power management)</translation>
        </message>
        <message>
            <source>HIPM 主机级电源管理</source>
            <translation>HIPM (host-initiated power management)</translation>
        </message>
        <message>
            <source>声音管理配置</source>
            <translation>Acoustic management</translation>
        </message>
        <message>
            <source>支持声音管理</source>
            <translation>Acoustic management supported</translation>
        </message>
        <message>
            <source>当前级别</source>
            <translation>Current level</translation>
        </message>
        <message>
            <source>磁盘信息</source>
            <translation>Disk information</translation>
        </message>
        <message>
            <source>家族 / 系列</source>
            <translation>Family / series</translation>
        </message>
        <message>
            <source>外形规格</source>
            <translation>Form factor</translation>
        </message>
        <message>
            <source>M.2 / 2.5 英寸</source>
            <translation>M.2 / 2.5 inch</translation>
        </message>
        <message>
            <source>旋转速度</source>
            <translation>Rotation speed</translation>
        </message>
        <message>
            <source>缓存大小</source>
            <translation>Cache size</translation>
        </message>
        <message>
            <source>未知</source>
            <translation>Unknown</translation>
        </message>
        <message>
            <source>%1 — 近 %2 个采样点</source>
            <translation>%1 — last %2 samples</translation>
        </message>
        <message>
            <source>%1 — 等待采样…（首次扫描后开始记录趋势）</source>
            <translation>%1 — waiting for samples (trends are recorded after the first scan)</translation>
        </message>
        <message>
            <source>未挂载</source>
            <translation>Not mounted</translation>
        </message>
        <message>
            <source>%1 — 首个采样点</source>
            <translation>%1 — first sample</translation>
        </message>
        <message>
            <source>分区</source>
            <translation>Partitions</translation>
        </message>
    </context>
    <context>
        <name>QWidget</name>
        <message>
            <source>健康:</source>
            <translation>Health:</translation>
        </message>
        <message>
            <source>温度:</source>
            <translation>Temp:</translation>
        </message>
        <message>
            <source>%1  ·  硬盘: %2</source>
            <translation>%1  ·  Disk: %2</translation>
        </message>
    </context>
    <context>
        <name>SurfaceScan</name>
        <message numerus="yes">
            <source>%n read error(s)</source>
            <translation>
                <numerusform>%n read error</numerusform>
                <numerusform>%n read errors</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%n slow sector(s)</source>
            <translation>
                <numerusform>%n slow sector</numerusform>
                <numerusform>%n slow sectors</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%n sector(s)</source>
            <translation>
                <numerusform>%n sector</numerusform>
                <numerusform>%n sectors</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%n error(s)</source>
            <translation>
                <numerusform>%n error</numerusform>
                <numerusform>%n errors</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%n issue(s)</source>
            <translation>
                <numerusform>%n issue</numerusform>
                <numerusform>%n issues</numerusform>
            </translation>
        </message>
    </context>
    <context>
        <name>TemperatureTabWidget</name>
        <message>
            <source>无法获取此磁盘的温度数据。</source>
            <translation>No temperature data is available for this disk.</translation>
        </message>
        <message>
            <source>⚠ 当前温度已达到或超过警戒值（%1 °C）。建议检查散热与负载。</source>
            <translation>⚠ The current temperature has reached or passed the critical limit (%1 °C). Check cooling and load.</translation>
        </message>
        <message>
            <source>今日峰值温度已达预警水平，建议持续关注。</source>
            <translation>Today's peak temperature reached the warning level; keep an eye on it.</translation>
        </message>
        <message>
            <source>✔ 温度状态良好。建议在 S.M.A.R.T. 页校正温度偏移量以获得更准确读数。</source>
            <translation>✔ Temperature is fine. Calibrate the temperature offset on the S.M.A.R.T. page for more accurate readings.</translation>
        </message>
        <message>
            <source>当前温度:</source>
            <translation>Current temperature:</translation>
        </message>
        <message>
            <source>平均温度 (今日):</source>
            <translation>Average (today):</translation>
        </message>
        <message>
            <source>最高温度 (今日):</source>
            <translation>Maximum (today):</translation>
        </message>
        <message>
            <source>最高温度 (整个生命周期间):</source>
            <translation>Maximum (lifetime):</translation>
        </message>
    </context>
    <context>
        <name>TrendChartWidget</name>
        <message>
            <source>趋势图：每次扫描（手动或后台）时自动记录，切换磁盘自动刷新。</source>
            <translation>Trends are recorded at every scan (manual or background) and refresh when another disk is selected.</translation>
        </message>
        <message>
            <source>温度</source>
            <translation>Temperature</translation>
        </message>
        <message>
            <source>健康评分</source>
            <translation>Health score</translation>
        </message>
        <message>
            <source>重映射扇区</source>
            <translation>Reallocated sectors</translation>
        </message>
        <message>
            <source>（等待采样…扫描磁盘后开始记录趋势）</source>
            <translation>(Waiting for samples… trends are recorded once disks are scanned)</translation>
        </message>
        <message>
            <source>温度历史 (°C)</source>
            <translation>Temperature history (°C)</translation>
        </message>
        <message>
            <source>健康评分历史 (%)</source>
            <translation>Health score history (%)</translation>
        </message>
        <message>
            <source>重映射扇区历史</source>
            <translation>Reallocated sector history</translation>
        </message>
    </context>
    <context>
        <name>UnattendedMonitoring</name>
        <message>
            <source>登录时启动：已写入自启动项 %1 (--monitor-only)</source>
            <translation>Start at login: autostart entry %1 written (--monitor-only)</translation>
        </message>
        <message>
            <source>登录时启动：失败 — %1</source>
            <translation>Start at login: failed — %1</translation>
        </message>
    </context>
</TS>
