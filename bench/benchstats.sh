# Sourced by the benchmark scripts: installing what they need, summing up rounds of
# ours against a reference.

# Installs a Debian package when its command is missing (through sudo when not root).
install_missing() { # <command> <package>
  command -v "$1" >/dev/null || [ -x "/usr/sbin/$1" ] && return 0
  local sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  echo "[bench] installing $2"
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "$2" >/dev/null \
    || { $sudo_cmd apt-get update -qq && DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "$2" >/dev/null; }
}

# Median of the numbers on standard input (the mean of the middle two for an even count).
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# $1 / $2 with two decimals; 0 when $2 is not above 0.
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
