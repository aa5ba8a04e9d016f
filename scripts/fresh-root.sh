# A fresh minimal Debian 12 system in a folder, for the release checks; sourced by
# scripts/check-package-clean.sh and scripts/check-fresh-clone.sh (root or sudo):
#   source scripts/fresh-root.sh
#   fresh_root_make DIR [PACKAGE...]   mmdebstrap's apt variant (the required packages and apt) and
#                                      the packages named, from the machine's own apt sources
#   fresh_root_run DIR COMMAND...      runs COMMAND inside as root, with a login's environment
#   fresh_root_run_offline DIR COMMAND...   the same with a network of its own (loopback only),
#                                      so what it serves on 127.0.0.1 meets nothing of this machine's
#   fresh_root_remove DIR              unmounts and removes it; safe from an EXIT trap
FRESH_ROOT_SUDO=""
[ "$(id -u)" -eq 0 ] || FRESH_ROOT_SUDO=sudo

fresh_root_make() {
  local root=$1; shift
  local sources=() include=()
  [ -s /etc/apt/sources.list ] && sources+=(/etc/apt/sources.list)
  for file in /etc/apt/sources.list.d/*.sources /etc/apt/sources.list.d/*.list; do
    [ -f "$file" ] && sources+=("$file")
  done
  [ $# -gt 0 ] && include=("--include=$(IFS=,; echo "$*")")
  $FRESH_ROOT_SUDO mmdebstrap --quiet --variant=apt --mode=root "${include[@]}" bookworm "$root" "${sources[@]}"
  # What the machine itself trusts for https goes in too (update-ca-certificates takes it in once
  # ca-certificates is installed), and its name server. Services that packages install are not
  # started inside, as in any chroot, so nothing outlives the check.
  $FRESH_ROOT_SUDO mkdir -p "$root/usr/local/share/ca-certificates"
  for crt in /usr/local/share/ca-certificates/*.crt; do
    [ -f "$crt" ] && $FRESH_ROOT_SUDO cp "$crt" "$root/usr/local/share/ca-certificates/"
  done
  $FRESH_ROOT_SUDO cp /etc/resolv.conf "$root/etc/resolv.conf"
  # Every installed machine has a hosts file that names localhost; the machine's, when the new
  # system has none (names such as "localhost" resolve through it).
  [ -f "$root/etc/hosts" ] || $FRESH_ROOT_SUDO cp /etc/hosts "$root/etc/hosts"
  # Downloaded packages go once installed, as in Debian's container images: the root is big enough.
  echo 'APT::Keep-Downloaded-Packages "false";' | $FRESH_ROOT_SUDO tee "$root/etc/apt/apt.conf.d/50fresh-root" >/dev/null
  printf '#!/bin/sh\nexit 101\n' | $FRESH_ROOT_SUDO tee "$root/usr/sbin/policy-rc.d" >/dev/null
  $FRESH_ROOT_SUDO chmod 755 "$root/usr/sbin/policy-rc.d"
}

fresh_root_mount() {
  local root=$1
  mountpoint -q "$root/proc" || $FRESH_ROOT_SUDO mount -t proc proc "$root/proc"
  mountpoint -q "$root/sys" || $FRESH_ROOT_SUDO mount -t sysfs sys "$root/sys"
  if ! mountpoint -q "$root/dev"; then
    $FRESH_ROOT_SUDO mount --rbind /dev "$root/dev"
    $FRESH_ROOT_SUDO mount --make-rslave "$root/dev"
  fi
}

fresh_root_env=(/usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin:/usr/games)

fresh_root_run() {
  local root=$1; shift
  fresh_root_mount "$root"
  $FRESH_ROOT_SUDO chroot "$root" "${fresh_root_env[@]}" "$@"
}

fresh_root_run_offline() {
  local root=$1; shift
  fresh_root_mount "$root"
  $FRESH_ROOT_SUDO unshare --net sh -c 'ip link set lo up && exec "$@"' sh \
    chroot "$root" "${fresh_root_env[@]}" "$@"
}

fresh_root_remove() {
  local root=$1 m
  [ -d "$root" ] || return 0
  # A process still inside holds its mounts: detach them lazily rather than leave them. Nothing is
  # removed while anything is still mounted below the root, and rm never crosses into a mount.
  for m in dev sys proc; do
    if mountpoint -q "$root/$m" 2>/dev/null; then
      $FRESH_ROOT_SUDO umount -R "$root/$m" 2>/dev/null || $FRESH_ROOT_SUDO umount -R -l "$root/$m" || true
    fi
  done
  if grep -q " $(realpath "$root")/" /proc/mounts; then
    echo "fresh root: $root is still mounted; left in place" >&2
    return 0
  fi
  $FRESH_ROOT_SUDO rm -rf --one-file-system "$root"
}
