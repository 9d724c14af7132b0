#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the benchmarks need.
# Idempotent: when everything is present it only asks dpkg and returns.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  qtbase5-dev qtbase5-private-dev libqt5svg5-dev qttools5-dev qttools5-dev-tools
  qt5-image-formats-plugins qttranslations5-l10n
  libboost-dev libboost-date-time-dev
  libraw-dev zlib1g-dev libminizip-dev libjpeg62-turbo-dev libwebp-dev
  libfmt-dev libcpuinfo-dev libssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # the native format's independent reader the tests run (orvik_walk.py)
  python3
  # the benchmarks' outside peers (their build fails without them)
  libfontconfig-dev libmagickcore-6.q16-dev libopencv-dev libpixman-1-dev libpng-dev
  # the vector layers' benchmark fills and strokes paths beside cairo
  libcairo2-dev
  # the text layers' benchmark shapes and rasterises beside HarfBuzz and FreeType
  libharfbuzz-dev
  # the optional peers: the native format's codecs, libexiv2 and the SVG
  # reader's libxml2 and librsvg (a benchmark whose peer is missing is built
  # without that row)
  libdeflate-dev libexiv2-dev libzstd-dev libxml2-dev librsvg2-dev
  clang libclang-rt-dev
  xvfb xauth fonts-liberation fonts-dejavu-core fonts-roboto-unhinted fonts-wqy-microhei
  # screenshots of the worker under Xvfb (import -window root), and clicks
  # into its window there (xdotool) to look at it as a user would
  imagemagick xdotool
  # ICC profiles the colour engine's tests read in place (test input only)
  icc-profiles-free colord-data argyll-ref libgs-common
  # the TIFF and PNG codecs' tests check against libtiff, its tools,
  # pngcheck and vips (test executables only)
  libtiff-dev libtiff-tools pngcheck libvips-tools
  # the TIFF readers' tests compare with tifffile's decode (test input only)
  python3-tifffile
  # the 3D LUT tests and the colour benchmarks check against lcms2 (test and
  # bench executables only), the LUT files against OpenColorIO's LUT tools
  liblcms2-dev opencolorio-tools
  # the tag readers' and the TIFF JPEG encoder's tests compare with exiftool,
  # exiv2 and cjpeg (test executables only)
  libimage-exiftool-perl exiv2 libjpeg-turbo-progs
  # the BMP and TGA tests convert both ways with netpbm (test input only)
  netpbm
  # the camera raw tests compare with LibRaw's sample tools (raw-identify,
  # unprocessed_raw) and dcraw (test executables only)
  libraw-bin dcraw
  # the WebP tests decode and inspect with libwebp's tools, the OpenDocument
  # image tests list, pack and validate packages (test executables only)
  webp zip unzip libxml2-utils
  # the PDF writer's tests read our files back with qpdf and poppler-utils
  # and make other writers' PDFs with rsvg-convert (test executables only)
  qpdf poppler-utils librsvg2-bin
  # the SVG reader's tests compare with libxml2 (xmllint) on SVG that cairo
  # (rsvg-convert, pdftocairo) and potrace write (test executables only)
  potrace
  # the PSD tests read our files with psd-tools and GIMP and read theirs
  # (test executables only)
  python3-psd-tools gimp
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
