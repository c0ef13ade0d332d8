# Shared by scripts/run and scripts/test: installs the Debian packages the project needs and
# configures a build. Source it from the project's root.

GEODATUM_PACKAGES=(
    git cmake make g++ clang libclang-rt-14-dev clang-format
    libgtest-dev libgmock-dev libbenchmark-dev libproj-dev proj-data libgdal-dev pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-l10n-tools qt6-tools-dev libtiff-dev
    qt6-translations-l10n desktop-file-utils
    fontconfig fonts-dejavu-core fonts-liberation2
    xvfb xauth xdotool locales
    scdoc dpkg-dev file
    pybind11-dev python3-dev python3-numpy python3-pytest python3-pandas python3-geopandas
    python3-dask python3-distributed python3-pyproj
)

# Installs what is missing (as root, after one apt-get update), or names the command to run.
geodatum_install_packages() {
    local missing=() package
    for package in "${GEODATUM_PACKAGES[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$package")
        fi
    done
    if [ "${#missing[@]}" -eq 0 ]; then
        return 0
    fi
    if [ "$(id -u)" -ne 0 ]; then
        echo "geodatum: missing Debian packages; install them with:" >&2
        echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
        return 1
    fi
    echo "geodatum: installing ${missing[*]}"
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

# The tests run under a Portuguese locale, pt_BR.UTF-8 (a comma-decimal case, Qt's translated
# dialogs); generates it when missing.
geodatum_ensure_test_locale() {
    if locale -a 2>/dev/null | grep -qi '^pt_BR\.utf-\?8$'; then
        return 0
    fi
    if [ "$(id -u)" -ne 0 ]; then
        echo "geodatum: the tests need the pt_BR.UTF-8 locale; generate it with:" >&2
        echo "  sudo localedef -i pt_BR -f UTF-8 pt_BR.UTF-8" >&2
        return 1
    fi
    localedef -i pt_BR -f UTF-8 pt_BR.UTF-8
}

# Configures and builds the main build in build/ (warnings are errors).
geodatum_build_main() {
    cmake -S . -B build -DGEODATUM_WERROR=ON
    cmake --build build -j "$(nproc)" "$@"
}
