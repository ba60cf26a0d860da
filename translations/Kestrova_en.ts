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
</TS>
