# Shared by the scripts: install what is missing, then configure and build.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${HUELOFT_BUILD_DIR:-$root/build}

# Building the program.
build_packages=(g++ make cmake pkg-config qt6-base-dev libxcb1-dev libxcb-keysyms1-dev libxcb-shape0-dev
                libxcb-xinerama0-dev libxcb-xinput-dev libxcb-damage0-dev liblcms2-dev)
# Building the test suite and checking the sources' format.
suite_packages=(libgtest-dev clang-format)
# Running windows under a virtual X server, driven like a user would (tests, soak, screenshots).
# xfce4-clipman is a clipboard manager that the end's clipboard hand-over is tried against;
# wmdocker is the tray it needs to keep running. colord-data has the display profiles that
# the colour-management tests publish.
xvfb_packages=(xvfb xauth xdotool xclip x11-utils x11-xserver-utils x11-xkb-utils x11-apps openbox dbus
               fonts-dejavu-core qt6-translations-l10n xfce4-clipman wmdocker colord-data)
# A private headless Wayland desktop for the tests (tests/support/wayland-session): sway
# and its wallpaper painter, PipeWire and the desktop portals (the wlr backend takes the
# screenshots, the GTK one answers the access question Screenshot asks), foot windows for
# known colours, wtype for keys, grim and wl-clipboard to read the screen and clipboard,
# gdbus to wait for the portal, Qt's Wayland plugin for the program under test, and
# libwayland-dev (wayland-scanner and the client library) to build the tests' virtual
# pointer, since the headless desktop has no input device.
wayland_packages=(sway swaybg foot grim wtype wl-clipboard pipewire xdg-desktop-portal xdg-desktop-portal-wlr
                  xdg-desktop-portal-gtk libglib2.0-bin dbus util-linux qt6-wayland libwayland-dev)
# The benchmarks (Google Benchmark; the freezer's benchmark presses keys through XTest and
# starts its X server with the tests' helper, which needs GoogleTest).
bench_packages=(libbenchmark-dev libxcb-xtest0-dev libgtest-dev)
# The validators and packaging tools that the install and package tests use, and the locale
# sources from which the tests make a comma-decimal locale of their own.
test_packages=(desktop-file-utils appstream man-db dpkg-dev file locales)
# Making the Debian package (scripts/package).
package_packages=(dpkg-dev file)
# Drawing the icon's PNG sizes from its SVG (scripts/icons).
icon_packages=(librsvg2-bin)
# Only scripts/fuzz: clang with libFuzzer and the sanitizer run-times.
fuzz_packages=(clang libclang-rt-14-dev)
# What the program needs at run time beyond its libraries: fonts for the catalogue's
# scripts (Arabic, Cyrillic, Greek, Thai, CJK, ...), Qt's own dialog translations and Qt's
# Wayland plugin, which the program loads by name rather than links.
run_packages=(fonts-noto-core fonts-noto-cjk qt6-translations-l10n qt6-wayland)

install_missing() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Makes the locale Name (say de_DE.UTF-8) from the sources of the package locales when the
# system does not have it yet.
ensure_locale() {
    local name=$1 normal
    normal=$(echo "${1,,}" | sed 's/utf-8/utf8/')
    locale -a 2>/dev/null | grep -qix "$normal" && return 0
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    echo "Making the locale $name"
    $sudo localedef -i "${name%%.*}" -f "${name#*.}" "$name"
}

configure_and_build() {
    cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
    cmake --build "$build_dir" -j"$(nproc)"
}
