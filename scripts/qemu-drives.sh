#!/usr/bin/env bash
# Boots a throw-away QEMU guest with emulated drives and runs the Linux drive
# checks of test_smart inside it. Two guest configurations:
#   jobs     an AHCI SATA disk and an NVMe controller: QemuGuestDrivesTest compares
#            what the linux backend reads with smartctl and nvme-cli;
#            QemuGuestJobsTest runs the disk jobs (surface scan over read errors
#            injected at known sectors, self-tests, FARM log).
#   devices  a usb-storage disk, a USB device with two LUNs (a dual-bay dock),
#            a UAS dock whose two LUNs report serials of their own, a virtio-blk disk, a SCSI disk at 15,000 rpm on virtio-scsi, an NVMe
#            controller with two namespaces (one with 4096-byte sectors), an AHCI
#            SSD and a 512e AHCI disk: QemuGuestDevicesTest compares every disk
#            with smartctl, nvme-cli and sysfs; QemuGuestUnprivilegedTest reads
#            them again as the user nobody, from a copy of the test program on
#            the guest's tmpfs (the clone may lie in a folder only its owner enters).
# This machine's root is shared read-only over virtio-9p; only the results
# folder is writable. No KVM needed: KVM is used when /dev/kvm is usable and
# backed by hardware virtualisation, software emulation otherwise (about a minute).
#
#   scripts/qemu-drives.sh <build-dir> <results-dir> [jobs|devices]   (default jobs)
#
# Exit codes: 0 passed, 1 failed, 77 skipped (qemu, busybox or the kernel
# package not available, or KESTROVA_QEMU=off). The kernel is fetched once with apt-get download into
# $KESTROVA_QEMU_CACHE (default <build-dir>/qemu).
set -euo pipefail

build="$(realpath "$1")"
out="$(realpath -m "$2")"
config="${3:-jobs}"
cache="${KESTROVA_QEMU_CACHE:-$build/qemu}"
# The kernel Debian currently ships (older point releases leave the mirrors).
current_kernel="$(apt-cache depends linux-image-amd64 2>/dev/null | grep -o 'linux-image-[0-9][^ ]*-amd64' | head -1 || true)"
current_kernel="${current_kernel#linux-image-}"
kver="${KESTROVA_QEMU_KERNEL:-${current_kernel:-6.1.0-58-amd64}}"
test_binary="$build/tests/smart/test_smart"

skip() { echo "SKIP: $*"; exit 77; }
[ "${KESTROVA_QEMU:-}" != off ] || skip "KESTROVA_QEMU=off"
command -v qemu-system-x86_64 >/dev/null || skip "qemu-system-x86_64 not installed"
command -v smartctl >/dev/null || skip "smartctl not installed"
command -v nvme >/dev/null || skip "nvme-cli not installed"
busybox="$(command -v busybox || true)"
[ -x "$busybox" ] || skip "busybox-static not installed"
# The initramfs has no libraries: a dynamically linked busybox cannot run there.
case "$(ldd "$busybox" 2>&1 || true)" in
  *"not a dynamic"*) ;;
  *) skip "busybox is not statically linked (install busybox-static)" ;;
esac
[ -x "$test_binary" ] || skip "$test_binary not built"

mkdir -p "$cache" "$out"
rm -f "$out"/guest.rc "$out"/guest.log
# Both guest configurations may start at once: one builds the kernel and initramfs, the other waits.
exec 8>"$cache/.build.lock"
flock 8

# Kernel and initramfs are built once and kept in the cache.
kernel="$cache/vmlinuz-$kver"
# The image carries this script's guest init, so a changed script builds a new one.
initrd_image="$cache/initrd-$kver-$(sha256sum "$0" | cut -c1-12).gz"
if [ ! -f "$kernel" ] || [ ! -f "$initrd_image" ]; then
  kroot="$cache/kernel-$kver"
  rm -rf "$kroot"
  (cd "$cache" && apt-get download -q "linux-image-$kver" >/dev/null 2>&1) || skip "cannot download linux-image-$kver"
  dpkg-deb -x "$cache"/linux-image-"$kver"_*.deb "$kroot"
  "$busybox" depmod -b "$kroot" "$kver"
  moddir="$kroot/lib/modules/$kver"

  # Modules in load order: each module's dependencies (deepest first), then itself.
  declare -A seen=()
  order=()
  add_module() {
    local path="$1"
    [ -n "${seen[$path]:-}" ] && return
    seen[$path]=1
    local dep
    for dep in $(grep -E "^$path:" "$moddir/modules.dep" | cut -d: -f2 | tr ' ' '\n' | tac); do add_module "$dep"; done
    order+=("$path")
  }
  for name in crc64_rocksoft_generic virtio_pci 9pnet_virtio 9p ahci sd_mod nvme virtio_blk virtio_scsi xhci-pci usb-storage uas; do
    path="$(grep -oE "^[^:]*/$name\.ko[^:]*" "$moddir/modules.dep" | head -1)"
    [ -n "$path" ] || skip "module $name not in the kernel package"
    add_module "$path"
  done

  # A small busybox initramfs that mounts this machine's root read-only, the
  # results folder writable, and runs the guest test in a chroot.
  initrd="$cache/initramfs"
  rm -rf "$initrd"
  mkdir -p "$initrd"/{bin,proc,sys,dev,modules,mnt/root}
  cp "$busybox" "$initrd/bin/busybox"
  ln -s busybox "$initrd/bin/sh"
  : > "$initrd/modules.order"
  for path in "${order[@]}"; do
    cp "$moddir/$path" "$initrd/modules/"
    basename "$path" >> "$initrd/modules.order"
  done
  cat > "$initrd/init" <<'INIT'
#!/bin/sh
export PATH=/bin
busybox mount -t proc proc /proc
busybox mount -t sysfs sys /sys
busybox mount -t devtmpfs dev /dev
for m in $(busybox cat /modules.order); do busybox insmod /modules/$m 2>/dev/null; done
settle=2
set -- $(busybox cat /proc/cmdline)
for arg; do case "$arg" in kestrova.out=*) out="${arg#kestrova.out=}";; kestrova.test=*) test="${arg#kestrova.test=}";;
  kestrova.classes=*) classes="${arg#kestrova.classes=}";; kestrova.badsectors=*) badsectors="${arg#kestrova.badsectors=}";;
  kestrova.config=*) config="${arg#kestrova.config=}";; kestrova.settle=*) settle="${arg#kestrova.settle=}";; esac; done
busybox sleep $settle
r=/mnt/root
busybox mount -t 9p -o trans=virtio,version=9p2000.L,ro hostroot $r
busybox mount -t proc proc $r/proc
busybox mount -t sysfs sys $r/sys
busybox mount -t devtmpfs dev $r/dev
# Scratch space on /run: a tmpfs over /tmp would hide a build folder that lives there.
busybox mount -t tmpfs scratch $r/run
busybox mkdir -p $r$out
busybox mount -t 9p -o trans=virtio,version=9p2000.L results $r$out
busybox chmod 1777 $r/run
# The user nobody may not reach the clone (a folder above it may be 0700): it runs
# a copy of the test program on the tmpfs, with the libraries that lie outside
# the system folders (ONNX Runtime in the clone) beside it.
copy=/run/kestrova-test
busybox mkdir -p $r$copy/lib
busybox cp $r$test $r$copy/
for lib in $(busybox chroot $r /usr/bin/ldd $test | busybox awk '$2 == "=>" && $3 ~ /^\// && $3 !~ /^\/(usr\/)?lib/ {print $3}'); do
  busybox cp $r$lib $r$copy/lib/
done
busybox chmod -R a+rX $r$copy
rc=0
# "Class@nobody" runs that class as the unprivileged user nobody.
for entry in $(echo "$classes" | busybox tr , ' '); do
  class="${entry%@nobody}"
  as=""
  program=$test
  if [ "$class" != "$entry" ]; then
    as="/usr/bin/setpriv --reuid=65534 --regid=65534 --clear-groups"
    program=$copy/$(busybox basename $test)
  fi
  busybox chroot $r $as /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/run TMPDIR=/run \
    LD_LIBRARY_PATH=$copy/lib QT_QPA_PLATFORM=offscreen KESTROVA_PLATFORM=linux KESTROVA_QEMU_GUEST=1 \
    KESTROVA_QEMU_CONFIG="$config" KESTROVA_QEMU_BAD_SECTORS="$badsectors" $program -class $class >> $r$out/guest.log 2>&1 || rc=1
done
echo $rc > $r$out/guest.rc
busybox sync
busybox poweroff -f
INIT
  chmod +x "$initrd/init"
  (cd "$initrd" && find . | "$busybox" cpio -o -H newc 2>/dev/null | gzip -1 > "$initrd_image")
  cp "$kroot/boot/vmlinuz-$kver" "$kernel"
  rm -rf "$kroot" "$initrd" "$cache"/linux-image-"$kver"_*.deb
fi
flock -u 8

# Blank disks; the emulated drives answer IDENTIFY, SMART and the NVMe health log.
disk_image() { truncate -s 64M "$cache/$1.img"; echo "$cache/$1.img"; }

# --- Disk jobs (QemuGuestJobsTest) --------------------------------------------
# Reads of these LBAs of the SATA disk fail: QEMU's blkdebug layer returns EIO,
# the emulated drive aborts the command and the guest's libata and sd report an
# I/O error, as for an unreadable sector. Both lie in one 512 KiB block, so the
# surface scan's sector-by-sector pass runs once.
jobs_bad_sectors="20000,20001"
jobs_sata_file() {
  local conf="$cache/blkdebug.conf" sector
  : > "$conf"
  for sector in ${jobs_bad_sectors//,/ }; do
    printf '[inject-error]\nevent = "read_aio"\nerrno = "5"\nsector = "%s"\nonce = "off"\n\n' "$sector" >> "$conf"
  done
  echo "blkdebug:$conf:$(disk_image sata)"
}
# ------------------------------------------------------------------------------

settle=2
case "$config" in
  jobs)
    guest_classes="QemuGuestDrivesTest,QemuGuestJobsTest"
    drives=(
      -drive if=none,id=sata0,file="$(jobs_sata_file)",format=raw
      -device ide-hd,drive=sata0,bus=ide.0,serial=KQEMUSATA0001,model="Kestrova QEMU SATA Harness Disk",rotation_rate=7200
      -drive if=none,id=nvm0,file="$(disk_image nvme)",format=raw
      -device nvme,drive=nvm0,serial=KQEMUNVME0001
    ) ;;
  devices)
    # The serials are the ones test_qemudevices.cpp looks for.
    guest_classes="QemuGuestDevicesTest,QemuGuestUnprivilegedTest@nobody"
    settle=6 # usb-storage waits a moment before it scans the stick
    drives=(
      -device qemu-xhci,id=xhci
      -drive if=none,id=usb0,file="$(disk_image usb)",format=raw
      -device usb-storage,bus=xhci.0,drive=usb0,serial=KQEMUUSB0001
      -device usb-bot,id=dock,bus=xhci.0,serial=KQEMUDOCK0001
      -drive if=none,id=bay0,file="$(disk_image dock-bay0)",format=raw
      -device scsi-hd,bus=dock.0,scsi-id=0,lun=0,drive=bay0
      -drive if=none,id=bay1,file="$(disk_image dock-bay1)",format=raw
      -device scsi-hd,bus=dock.0,scsi-id=0,lun=1,drive=bay1
      -device usb-uas,id=uas,bus=xhci.0,serial=KQEMUUAS0001
      -drive if=none,id=uas0,file="$(disk_image uas-lun0)",format=raw
      -device scsi-hd,bus=uas.0,scsi-id=0,lun=0,drive=uas0,serial=FIDUAS-0010
      -drive if=none,id=uas1,file="$(disk_image uas-lun1)",format=raw
      -device scsi-hd,bus=uas.0,scsi-id=0,lun=1,drive=uas1,serial=FIDUAS-0011
      -device virtio-scsi-pci,id=vscsi
      -drive if=none,id=sas0,file="$(disk_image sas)",format=raw
      -device scsi-hd,bus=vscsi.0,drive=sas0,serial=KQEMUSAS0001,rotation_rate=15000
      -drive if=none,id=vd0,file="$(disk_image virtio)",format=raw
      -device virtio-blk-pci,drive=vd0,serial=KQEMUVIRTIO01
      -device nvme,id=nvme1,serial=KQEMUNVME0002
      -drive if=none,id=ns1,file="$(disk_image nvme-ns1)",format=raw
      -device nvme-ns,bus=nvme1,drive=ns1,nsid=1
      -drive if=none,id=ns2,file="$(disk_image nvme-ns2)",format=raw
      -device nvme-ns,bus=nvme1,drive=ns2,nsid=2,logical_block_size=4096,physical_block_size=4096
      -drive if=none,id=ssd0,file="$(disk_image ssd)",format=raw
      -device ide-hd,drive=ssd0,bus=ide.1,serial=KQEMUSSD0001,model="Kestrova QEMU SSD",rotation_rate=1
      -drive if=none,id=e512,file="$(disk_image 512e)",format=raw
      -device ide-hd,drive=e512,bus=ide.2,serial=KQEMU512E0001,model="Kestrova QEMU 512e Disk",rotation_rate=7200,logical_block_size=512,physical_block_size=4096
    ) ;;
  *) echo "unknown guest configuration: $config (jobs or devices)"; exit 1 ;;
esac

# KVM only where the processor's virtualisation backs it: a KVM of another kind
# (kvm_pvm in a nested sandbox) runs no ordinary kernel, and the guest would hang.
accel=(-accel tcg)
if [ -r /dev/kvm ] && [ -w /dev/kvm ] && { [ -d /sys/module/kvm_intel ] || [ -d /sys/module/kvm_amd ]; }; then
  accel=(-accel kvm -cpu host)
fi
timeout 480 qemu-system-x86_64 -machine q35 "${accel[@]}" -m 1024 -smp 1 -nographic -no-reboot \
  -kernel "$kernel" -initrd "$initrd_image" \
  -append "console=ttyS0 quiet panic=-1 kestrova.out=$out kestrova.test=$test_binary kestrova.classes=$guest_classes kestrova.badsectors=$jobs_bad_sectors kestrova.config=$config kestrova.settle=$settle" \
  -virtfs local,path=/,mount_tag=hostroot,security_model=none,readonly=on,multidevs=remap \
  -virtfs local,path="$out",mount_tag=results,security_model=none \
  "${drives[@]}" \
  > "$out/console.log" 2>&1 || true

[ -f "$out/guest.rc" ] || { echo "guest did not report (see $out/console.log)"; tail -20 "$out/console.log"; exit 1; }
cat "$out/guest.log"
exit "$(cat "$out/guest.rc")"
