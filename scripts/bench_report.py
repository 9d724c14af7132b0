#!/usr/bin/env python3
"""Runs the benchmarks that have a peer and prints one Markdown table.

    bench_report.py BIN_DIR CORES [PAIRS]
    bench_report.py --binaries   the binaries the rows need, for the build

ORVIK_BENCH_ROWS, when set, is a regular expression: only the rows whose
path it finds run (for working on a few rows; the table is every row).
ORVIK_BENCH_SHARD=K/N runs only every N-th row from the K-th (K from 0),
so N processes pinned to N cores make one table between them.

Each row is one of our figures beside its peer (an outside library, a
memcpy of the same bytes, or our own one-thread figure) from the same
binary. A row runs as PAIRS interleaved pairs: each pair is two processes
back to back, one for each benchmark, so both see the same load; even pairs
run ours first, odd pairs the peer. Run second in a process it shares, a
benchmark starts on the memory the first one left (tile memory kept for
reuse, the heap) and has read a tenth slower from position alone; in a
process of its own each starts alike, and the alternation cancels any drift
between the two. The row reports the median pair ratio and its spread (the lowest and highest pair ratio); a row is met only if
its median is. Every process runs pinned to CORES (a taskset list). The
ratio is our speed over the peer's: both count the same bytes, so it is the
peer's time over ours. Figures with an aim of their own run PAIRS times and
report their median and spread the same way.
"""

import json
import os
import re
import subprocess
import sys
import tempfile

# (path, binary, our benchmark, peer benchmark, peer label, aim as least ratio, aim text);
# an aim of None shows the peer as the bound, with nothing to meet.
ROWS = [
    ("Normal composite, 4096² 8-bit RGBA, one thread", "bench_document", "BM_Separable/2/-1/0", "BM_Pixman/2",
     "pixman OVER", 1.15, ">= 1.15"),
    ("Normal composite, 4096² 8-bit RGBA, one thread", "bench_document", "BM_Separable/2/-1/0",
     "BM_BlendModesMemcpy", "memcpy", 0.8, ">= 0.8 (the bound)"),
    ("8-bit blur σ5, pool vs one thread", "bench_processing",
     "BM_blur/type:-1/radius:5/single:0", "BM_blur/type:-1/radius:5/single:1", "ours, one thread", 1.0,
     ">= 1.0"),
    ("View: opaque 1:1 tiles, 8-bit RGBA", "bench_view", "tileConversion/rgba8_direct", "BM_TileMemcpy",
     "memcpy", 0.5, ">= 0.5"),
    ("View: opaque 1:1 tiles, 8-bit RGBA, AVX2 held off", "bench_view", "tileConversion/rgba8_direct_sse2",
     "BM_TileMemcpy", "memcpy", 0.5, ">= 0.5"),
    ("View: blended 1:1 tiles, 8-bit RGBA, one thread", "bench_platform_gpu", "BM_BlendedTiles1to1",
     "BM_PixmanOverTiles", "pixman OVER", 1.0, ">= 1.0"),
    ("Bulk 8-bit get, pool", "bench_storage",
     "BM_planeTransfer/type:-1/get:1/threads:0", "BM_memcpyPool", "pooled memcpy", 0.7, ">= 0.7"),
    ("Bulk 8-bit set, pool", "bench_storage",
     "BM_planeTransfer/type:-1/get:0/threads:0", "BM_memcpyPool", "pooled memcpy", 0.7, ">= 0.7"),
    ("8-bit halving, one thread", "bench_storage",
     "BM_halve/type:-1/threads:1", "BM_cvResizeArea/type:-1/threads:1", "OpenCV INTER_AREA", 1.0, ">= 1.0"),
    ("8-bit halving, pool", "bench_storage",
     "BM_halve/type:-1/threads:0", "BM_cvResizeArea/type:-1/threads:0", "OpenCV INTER_AREA", 1.0, ">= 1.0"),
    ("Pyramid of 8192² RGBA, pool", "bench_storage",
     "BM_PyramidBuildAllLevels/size:8192/threads:0", "BM_cvPyramid/size:8192/threads:0/pyrDown:0",
     "OpenCV INTER_AREA chain", 1.0, ">= 1.0"),
    ("Pyramid of 8192² RGBA, pool vs one thread", "bench_storage",
     "BM_PyramidBuildAllLevels/size:8192/threads:0", "BM_PyramidBuildAllLevels/size:8192/threads:1",
     "ours, one thread", 1.0, ">= 1.0"),
    ("8-bit blur σ5, one thread", "bench_processing",
     "BM_blur/type:-1/radius:5/single:1", "BM_cvBlur3/type:-1/radius:5/single:1", "OpenCV blur ×3", 1.0,
     ">= 1.0"),
    ("8-bit blur σ5, pool", "bench_processing",
     "BM_blur/type:-1/radius:5/single:0", "BM_cvGaussianBlur/type:-1/radius:5/single:0",
     "OpenCV GaussianBlur", 1.0, ">= 1.0"),
    ("8-bit blur radius 2, one thread", "bench_processing",
     "BM_blurThreads/type:-1/radius:2/threads:1", "BM_cvGaussianBlurThreads/type:-1/radius:2/threads:1",
     "OpenCV GaussianBlur", 1.0, ">= 1.0"),
    ("8-bit blur radius 2, 4 threads", "bench_processing",
     "BM_blurThreads/type:-1/radius:2/threads:4", "BM_cvGaussianBlurThreads/type:-1/radius:2/threads:4",
     "OpenCV GaussianBlur", 1.0, ">= 1.0"),
    ("Blur box pass, one band, AVX2 vs SSE2", "bench_simd", "BM_boxPass/transposed:0/avx2:1",
     "BM_boxPass/transposed:0/avx2:0", "ours, SSE2", 1.0, ">= 1.0"),
    ("Blur box pass, one band transposed, AVX2 vs SSE2", "bench_simd", "BM_boxPass/transposed:1/avx2:1",
     "BM_boxPass/transposed:1/avx2:0", "ours, SSE2", 1.0, ">= 1.0"),
    ("8-bit multiply", "bench_processing", "BM_mul/-1", "BM_memcpy/-1", "memcpy", 0.5, ">= 0.5 (≤ 2× memcpy)"),
    ("8-bit alpha union, opacity 1", "bench_processing",
     "BM_alphaUnion/type:-1/opacity_permille:1000", "BM_memcpy/-1", "memcpy", 0.5, ">= 0.5 (≤ 2× memcpy)"),
    ("8-bit alpha union, opacity 0.6", "bench_processing",
     "BM_alphaUnion/type:-1/opacity_permille:600", "BM_memcpy/-1", "memcpy", 0.5, ">= 0.5 (≤ 2× memcpy)"),
    ("8-bit alpha union, opacity 0.001", "bench_processing",
     "BM_alphaUnion/type:-1/opacity_permille:1", "BM_memcpy/-1", "memcpy", 0.5, ">= 0.5 (≤ 2× memcpy)"),
    ("8-bit alpha union, opacity 0.6, AVX2 held off", "bench_processing",
     "BM_alphaUnionSse2/type:-1/opacity_permille:600", "BM_memcpy/-1", "memcpy", 0.5, ">= 0.5 (≤ 2× memcpy)"),
    ("Colour, 8-bit RGB to RGB, matrix-shaper pair", "bench_color",
     "BM_convert/kind:0/stages:0", "BM_lcms2/kind:0", "lcms2", 1.0, ">= 1.0"),
    ("Colour, 16-bit RGB to RGB, matrix-shaper pair", "bench_color",
     "BM_convert/kind:1/stages:0", "BM_lcms2/kind:1", "lcms2", 1.0, ">= 1.0"),
    ("EXIF block read", "bench_tags", "BM_ExifRead_Orvik", "BM_ExifRead_Exiv2", "libexiv2", 1.0, ">= 1.0"),
    ("EXIF block write", "bench_tags", "BM_ExifWrite_Orvik", "BM_ExifWrite_Exiv2", "libexiv2", 1.0, ">= 1.0"),
    ("TIFF read, 8000 x 6000 RGB 8-bit strips", "bench_tiff_reading", "BM_TiffRead_Orvik/file:0",
     "BM_TiffRead_libtiff/file:0", "libtiff strips + same row writes", 0.8, ">= 0.8 (≤ 1.25× libtiff)"),
    ("TIFF read, 8000 x 6000 RGB 16-bit MM strips", "bench_tiff_reading", "BM_TiffRead_Orvik/file:1",
     "BM_TiffRead_libtiff/file:1", "libtiff strips + same row writes", 0.8, ">= 0.8 (≤ 1.25× libtiff)"),
    ("TIFF read, 8000 x 6000 gray 12-bit strips", "bench_tiff_reading", "BM_TiffRead_Orvik/file:2",
     "BM_TiffRead_libtiff/file:2", "libtiff strips + same row writes", 0.8, ">= 0.8 (≤ 1.25× libtiff)"),
    ("TIFF read, 8000 x 6000 palette 8-bit strips", "bench_tiff_reading", "BM_TiffRead_Orvik/file:3",
     "BM_TiffRead_libtiff/file:3", "libtiff strips + same row writes", 0.8, ">= 0.8 (≤ 1.25× libtiff)"),
    ("TIFF read, 160 x 300,000 RGB 8-bit strips", "bench_tiff_reading", "BM_TiffRead_Orvik/file:4",
     "BM_TiffRead_libtiff/file:4", "libtiff strips + same row writes", 0.8, ">= 0.8 (≤ 1.25× libtiff)"),
    ("TIFF read, narrow vs wide RGB 8-bit", "bench_tiff_reading", "BM_TiffRead_Orvik/file:4",
     "BM_TiffRead_Orvik/file:0", "ours, 8000 x 6000", 0.67, ">= 0.67 (≤ 1.5× per pixel)"),
    ("TIFF read, 8000 x 6000 RGB 8-bit 256² tiles", "bench_tiff_reading", "BM_TiffRead_Orvik/file:5",
     "BM_TiffRead_libtiff/file:5", "libtiff tiles + same tile writes", 0.8, ">= 0.8 (≤ 1.25× libtiff)"),
    ("TIFF read, 8000 x 6000 RGB 8-bit separate planes", "bench_tiff_reading", "BM_TiffRead_Orvik/file:6",
     "BM_TiffRead_libtiff/file:6", "libtiff strips + one-channel row writes", 0.67, ">= 0.67 (≤ 1.5× libtiff)"),
    ("TIFF read, 8000 x 6000 RGB float32 strips", "bench_tiff_reading", "BM_TiffRead_Orvik/file:7",
     "BM_TiffRead_libtiff/file:7", "libtiff strips + same row writes", 0.8, ">= 0.8 (≤ 1.25× libtiff)"),
    ("TIFF read, 8000 x 6000 RGB half strips", "bench_tiff_reading", "BM_TiffRead_Orvik/file:8",
     "BM_TiffRead_libtiff/file:8", "libtiff strips + same row writes", 0.8, ">= 0.8 (≤ 1.25× libtiff)"),
    ("TIFF read with preview, RGB 8-bit tiles", "bench_tiff_reading", "BM_TiffRead_OrvikPreview/file:5",
     "BM_TiffRead_Orvik/file:5", "ours without preview", 0.91, ">= 0.91 (preview ≤ +10 %)"),
    ("TIFF read with preview, RGB 8-bit separate planes", "bench_tiff_reading", "BM_TiffRead_OrvikPreview/file:6",
     "BM_TiffRead_Orvik/file:6", "ours without preview", 0.91, ">= 0.91 (preview ≤ +10 %)"),
    ("TIFF read with preview, RGB float32 strips", "bench_tiff_reading", "BM_TiffRead_OrvikPreview/file:7",
     "BM_TiffRead_Orvik/file:7", "ours without preview", 0.91, ">= 0.91 (preview ≤ +10 %)"),
    ("TIFF read with preview, RGB half strips", "bench_tiff_reading", "BM_TiffRead_OrvikPreview/file:8",
     "BM_TiffRead_Orvik/file:8", "ours without preview", 0.91, ">= 0.91 (preview ≤ +10 %)"),
    ("TIFF JPEG encode, 24 MP RGB q90", "bench_fileformats_codecs", "BM_TiffJpegEncode_Orvik",
     "BM_TiffJpegEncode_LibjpegTurbo", "libjpeg-turbo baseline", 0.25, ">= 0.25 (≤ 4× libjpeg-turbo)"),
    ("JPEG load, 24 MP 4:2:0, one core", "bench_fileformats_jpeg", "BM_JpegLoadOurs/0/0",
     "BM_JpegLoadLibjpeg/0/0", "libjpeg-turbo scanlines into a reused buffer (djpeg's loop)", 0.8, ">= 0.8"),
    ("JPEG load, 24 MP 4:4:4, one core", "bench_fileformats_jpeg", "BM_JpegLoadOurs/1/0",
     "BM_JpegLoadLibjpeg/1/0", "libjpeg-turbo scanlines into a reused buffer (djpeg's loop)", 0.8, ">= 0.8"),
    ("PDF save, 24 MP RGB 8-bit", "bench_fileformats_pdf", "BM_PdfSaveOurs/0", "BM_PdfZlibCompress2/0",
     "zlib compress2 level 6", 0.91, ">= 0.91 (≤ 1.1× the bare deflate)"),
    ("PDF save, 24 MP RGB 16-bit", "bench_fileformats_pdf", "BM_PdfSaveOurs/1", "BM_PdfZlibCompress2/1",
     "zlib compress2 level 6", 0.91, ">= 0.91 (≤ 1.1× the bare deflate)"),
    ("PDF save, 24 MP CMYK 8-bit", "bench_fileformats_pdf", "BM_PdfSaveOurs/2", "BM_PdfZlibCompress2/2",
     "zlib compress2 level 6", 0.91, ">= 0.91 (≤ 1.1× the bare deflate)"),
    ("PDF save, 24 MP RGB 8-bit", "bench_fileformats_pdf", "BM_PdfSaveOurs/0", "BM_PdfSaveCairo/0",
     "cairo PDF surface", 1.0, ">= 1.0"),
    ("Difference, 4096² 8-bit RGBA, one thread", "bench_document", "BM_Separable/40/-1/0", "BM_Pixman/40",
     "pixman DIFFERENCE", 1.2, ">= 1.2"),
    ("Exclusion, 4096² 8-bit RGBA, one thread", "bench_document", "BM_Separable/41/-1/0", "BM_Pixman/41",
     "pixman EXCLUSION", 1.2, ">= 1.2"),
    ("Screen, 4096² 8-bit RGBA, one thread", "bench_document", "BM_Separable/21/-1/0", "BM_Pixman/21",
     "pixman SCREEN", 1.2, ">= 1.2"),
    ("Linear Dodge combine, 4096² 8-bit RGBA, one thread", "bench_document", "BM_Separable/23/-1/0",
     "BM_Separable/11/-1/0", "ours, Multiply", 1 / 1.1, ">= 0.91 (≤ 1.1× Multiply's time)"),
    ("Vector plus kernel (AVX2 where there), all 8-bit, one tile", "bench_simd", "BM_blendModeKernel/11/0/2",
     "BM_blendModeKernel/0/0/2", "multiply kernel", 1 / 1.1, ">= 0.91 (≤ 1.1× multiply's time)"),
    ("Vector plus kernel (AVX2 where there), all 16-bit, one tile", "bench_simd", "BM_blendModeKernel/11/40/2",
     "BM_blendModeKernel/0/40/2", "multiply kernel", 1 / 1.1, ">= 0.91 (≤ 1.1× multiply's time)"),
    ("Vector plus kernel (AVX2 where there), all float, one tile", "bench_simd", "BM_blendModeKernel/11/80/2",
     "BM_blendModeKernel/0/80/2", "multiply kernel", 1 / 1.1, ">= 0.91 (≤ 1.1× multiply's time)"),
    ("Subtract combine, 4096² 8-bit RGBA, one thread", "bench_document", "BM_Separable/42/-1/0",
     "BM_Separable/11/-1/0", "ours, Multiply", 1 / 1.1, ">= 0.91 (≤ 1.1× Multiply's time)"),
    ("Vector subtract kernel (AVX2 where there), all 8-bit, one tile", "bench_simd", "BM_blendModeKernel/10/0/2",
     "BM_blendModeKernel/0/0/2", "multiply kernel", 1 / 1.1, ">= 0.91 (≤ 1.1× multiply's time)"),
    ("Vector subtract kernel (AVX2 where there), all 16-bit, one tile", "bench_simd", "BM_blendModeKernel/10/40/2",
     "BM_blendModeKernel/0/40/2", "multiply kernel", 1 / 1.1, ">= 0.91 (≤ 1.1× multiply's time)"),
    ("Vector subtract kernel (AVX2 where there), all float, one tile", "bench_simd", "BM_blendModeKernel/10/80/2",
     "BM_blendModeKernel/0/80/2", "multiply kernel", 1 / 1.1, ">= 0.91 (≤ 1.1× multiply's time)"),
    ("Divide combine, 4096² 8-bit RGBA, one thread", "bench_document", "BM_Separable/43/-1/0",
     "BM_Separable/11/-1/0", "ours, Multiply", 1 / 1.3, ">= 0.77 (≤ 1.3× Multiply's time)"),
    ("Vector divide kernel (AVX2 where there), all 8-bit, one tile", "bench_simd", "BM_blendModeKernel/8/0/2",
     "BM_blendModeKernel/0/0/2", "multiply kernel", 1 / 1.3, ">= 0.77 (≤ 1.3× multiply's time)"),
    ("Vector divide kernel (AVX2 where there), all 16-bit, one tile", "bench_simd", "BM_blendModeKernel/8/40/2",
     "BM_blendModeKernel/0/40/2", "multiply kernel", 1 / 1.3, ">= 0.77 (≤ 1.3× multiply's time)"),
    ("Vector divide kernel (AVX2 where there), all float, one tile", "bench_simd", "BM_blendModeKernel/8/80/2",
     "BM_blendModeKernel/0/80/2", "multiply kernel", 1 / 1.3, ">= 0.77 (≤ 1.3× multiply's time)"),
    ('Vector 8-bit multiply (AVX2 where there), 8192²', 'bench_simd',
     'BM_product<Op::Mul, u8, u8, u8>/67108864/2', 'BM_memcpy/67108864/3', 'memcpy', 0.7, '>= 0.7'),
    ('Vector 8-bit multiply (AVX2 where there), 8192²', 'bench_simd',
     'BM_product<Op::Mul, u8, u8, u8>/67108864/2', 'BM_opencv<Cv::Multiply, CV_8U>/67108864', 'OpenCV multiply, one thread', 1.0, '>= 1.0'),
    ('Vector 8-bit multiply (AVX2 where there), one tile', 'bench_simd',
     'BM_product<Op::Mul, u8, u8, u8>/4096/2', 'BM_product<Op::Mul, u8, u8, u8>/4096/0', 'portable form', 1.0, '>= 1.0'),
    ('SSE2 16-bit multiply, 8192²', 'bench_simd',
     'BM_product<Op::Mul, u16, u16, u16>/67108864/2', 'BM_memcpy/67108864/6', 'memcpy', 0.7, '>= 0.7'),
    ('SSE2 16-bit multiply, 8192²', 'bench_simd',
     'BM_product<Op::Mul, u16, u16, u16>/67108864/2', 'BM_opencv<Cv::Multiply, CV_16U>/67108864', 'OpenCV multiply, one thread', 1.0, '>= 1.0'),
    ('SSE2 16-bit multiply, one tile', 'bench_simd',
     'BM_product<Op::Mul, u16, u16, u16>/4096/2', 'BM_product<Op::Mul, u16, u16, u16>/4096/0', 'portable form', 1.0, '>= 1.0'),
    ('SSE2 8-bit inverted multiply, 8192²', 'bench_simd',
     'BM_product<Op::InvertMul, u8, u8, u8>/67108864/2', 'BM_memcpy/67108864/3', 'memcpy', 0.7, '>= 0.7'),
    ('SSE2 8-bit inverted multiply, one tile', 'bench_simd',
     'BM_product<Op::InvertMul, u8, u8, u8>/4096/2', 'BM_product<Op::InvertMul, u8, u8, u8>/4096/0', 'portable form', 1.0, '>= 1.0'),
    ('SSE2 16-bit inverted multiply, 8192²', 'bench_simd',
     'BM_product<Op::InvertMul, u16, u16, u16>/67108864/2', 'BM_memcpy/67108864/6', 'memcpy', 0.7, '>= 0.7'),
    ('SSE2 16-bit inverted multiply, one tile', 'bench_simd',
     'BM_product<Op::InvertMul, u16, u16, u16>/4096/2', 'BM_product<Op::InvertMul, u16, u16, u16>/4096/0', 'portable form', 1.0, '>= 1.0'),
    ('Vector 8-bit constant-weight mix (AVX2 where there), 8192²', 'bench_simd',
     'BM_product<Op::LerpConst, u8, u8, u8>/67108864/2', 'BM_memcpy/67108864/3', 'memcpy', 0.7, '>= 0.7'),
    ('Vector 8-bit constant-weight mix (AVX2 where there), 8192²', 'bench_simd',
     'BM_product<Op::LerpConst, u8, u8, u8>/67108864/2', 'BM_opencv<Cv::AddWeighted, CV_8U>/67108864', 'OpenCV addWeighted, one thread', 1.0, '>= 1.0'),
    ('Vector 8-bit constant-weight mix (AVX2 where there), one tile', 'bench_simd',
     'BM_product<Op::LerpConst, u8, u8, u8>/4096/2', 'BM_product<Op::LerpConst, u8, u8, u8>/4096/0', 'portable form', 1.0, '>= 1.0'),
    ('Vector 16-bit constant-weight mix (AVX2 where there), 8192²', 'bench_simd',
     'BM_product<Op::LerpConst, u16, u16, u16>/67108864/2', 'BM_memcpy/67108864/6', 'memcpy', 0.7, '>= 0.7'),
    ('Vector 16-bit constant-weight mix (AVX2 where there), 8192²', 'bench_simd',
     'BM_product<Op::LerpConst, u16, u16, u16>/67108864/2', 'BM_opencv<Cv::AddWeighted, CV_16U>/67108864', 'OpenCV addWeighted, one thread', 1.0, '>= 1.0'),
    ('Vector 16-bit constant-weight mix (AVX2 where there), one tile', 'bench_simd',
     'BM_product<Op::LerpConst, u16, u16, u16>/4096/2', 'BM_product<Op::LerpConst, u16, u16, u16>/4096/0', 'portable form', 1.0, '>= 1.0'),
    ('SSE2 8-bit constant-weight mix, AVX2 held off, 8192²', 'bench_simd',
     'BM_product<Op::LerpConst, u8, u8, u8>/67108864/4', 'BM_memcpy/67108864/3', 'memcpy', 0.7, '>= 0.7'),
    ('SSE2 8-bit constant-weight mix, AVX2 held off, one tile', 'bench_simd',
     'BM_product<Op::LerpConst, u8, u8, u8>/4096/4', 'BM_product<Op::LerpConst, u8, u8, u8>/4096/0', 'portable form', 1.0, '>= 1.0'),
    ('SSE2 16-bit constant-weight mix, AVX2 held off, 8192²', 'bench_simd',
     'BM_product<Op::LerpConst, u16, u16, u16>/67108864/4', 'BM_memcpy/67108864/6', 'memcpy', 0.7, '>= 0.7'),
    ('SSE2 16-bit constant-weight mix, AVX2 held off, one tile', 'bench_simd',
     'BM_product<Op::LerpConst, u16, u16, u16>/4096/4', 'BM_product<Op::LerpConst, u16, u16, u16>/4096/0', 'portable form', 1.0, '>= 1.0'),
    ('Vector 8-bit three-plane multiply (AVX2 where there), 8192²', 'bench_simd',
     'BM_three<Op3::Mul3, u8, u8, u8, u8>/67108864/2', 'BM_memcpy/67108864/4', 'memcpy', 0.7, '>= 0.7'),
    ('Vector 8-bit three-plane multiply (AVX2 where there), 8192²', 'bench_simd',
     'BM_three<Op3::Mul3, u8, u8, u8, u8>/67108864/2', 'BM_opencv<Cv::Multiply3, CV_8U>/67108864', 'OpenCV multiply ×2, one thread', 1.0, '>= 1.0'),
    ('SSE2 8-bit three-plane multiply, AVX2 held off, 8192²', 'bench_simd',
     'BM_three<Op3::Mul3, u8, u8, u8, u8>/67108864/4', 'BM_memcpy/67108864/4', 'memcpy', 0.7, '>= 0.7'),
    ('SSE2 8-bit scaled-weight mix, 8192²', 'bench_simd',
     'BM_three<Op3::LerpScaled, u8, u8, u8, u8>/67108864/2', 'BM_memcpy/67108864/4', 'memcpy', 0.7, '>= 0.7'),
    ('Vector 16-bit three-plane multiply (AVX2 where there), 8192²', 'bench_simd',
     'BM_three<Op3::Mul3, u16, u16, u16, u16>/67108864/2', 'BM_memcpy/67108864/8', 'memcpy', 0.7, '>= 0.7'),
    ('Vector 16-bit three-plane multiply (AVX2 where there), 8192²', 'bench_simd',
     'BM_three<Op3::Mul3, u16, u16, u16, u16>/67108864/2', 'BM_opencv<Cv::Multiply3, CV_16U>/67108864', 'OpenCV multiply ×2, one thread', 1.0, '>= 1.0'),
    ('Vector 16-bit three-plane multiply (AVX2 where there), one tile', 'bench_simd',
     'BM_three<Op3::Mul3, u16, u16, u16, u16>/4096/2', 'BM_three<Op3::Mul3, u16, u16, u16, u16>/4096/0', 'portable form', 1.0, '>= 1.0'),
    ('SSE2 16-bit three-plane multiply, AVX2 held off, 8192²', 'bench_simd',
     'BM_three<Op3::Mul3, u16, u16, u16, u16>/67108864/4', 'BM_memcpy/67108864/8', 'memcpy', 0.7, '>= 0.7'),
    ('Vector 16-bit scaled-weight mix (AVX2 where there), 8192²', 'bench_simd',
     'BM_three<Op3::LerpScaled, u16, u16, u16, u16>/67108864/2', 'BM_memcpy/67108864/8', 'memcpy', 0.7, '>= 0.7'),
    ('Vector 16-bit scaled-weight mix (AVX2 where there), one tile', 'bench_simd',
     'BM_three<Op3::LerpScaled, u16, u16, u16, u16>/4096/2', 'BM_three<Op3::LerpScaled, u16, u16, u16, u16>/4096/0', 'portable form', 1.0, '>= 1.0'),
    ('SSE2 16-bit scaled-weight mix, AVX2 held off, 8192²', 'bench_simd',
     'BM_three<Op3::LerpScaled, u16, u16, u16, u16>/67108864/4', 'BM_memcpy/67108864/8', 'memcpy', 0.7, '>= 0.7'),
    ('SSE2 16-bit scaled-weight mix, AVX2 held off, one tile', 'bench_simd',
     'BM_three<Op3::LerpScaled, u16, u16, u16, u16>/4096/4', 'BM_three<Op3::LerpScaled, u16, u16, u16, u16>/4096/0', 'portable form', 1.0, '>= 1.0'),
    ('Vector 16-bit interpolation (AVX2 where there), 8192²', 'bench_simd',
     'BM_three<Op3::Lerp, u16, u16, u16, u16>/67108864/2', 'BM_memcpy/67108864/8', 'memcpy', 0.7, '>= 0.7'),
    ('SSE2 16-bit interpolation, AVX2 held off, 8192²', 'bench_simd',
     'BM_three<Op3::Lerp, u16, u16, u16, u16>/67108864/4', 'BM_memcpy/67108864/8', 'memcpy', 0.7, '>= 0.7'),
    ('SSE2 8-bit invert of 16-bit, 8192²', 'bench_simd',
     'BM_invert<u8, u16>/67108864/2', 'BM_memcpy/67108864/3', 'memcpy', 0.7, '>= 0.7'),
    ('Vector 8-bit alpha union (AVX2 where there), opacity 0.5, 8192²', 'bench_simd',
     'BM_unionHalf<u8, u8, u8>/16384/2', 'BM_memcpyOverUnion/16384/3', 'memcpy', 0.7, '>= 0.7'),
    ('SSE2 8-bit alpha union, AVX2 held off, opacity 0.5, 8192²', 'bench_simd',
     'BM_unionHalf<u8, u8, u8>/16384/4', 'BM_memcpyOverUnion/16384/3', 'memcpy', 0.7, '>= 0.7'),
    ('Vector 16-bit alpha union (AVX2 where there), opacity 0.5, 8192²', 'bench_simd',
     'BM_unionHalf<u16, u16, u16>/16384/2', 'BM_memcpyOverUnion/16384/6', 'memcpy', 0.7, '>= 0.7'),
    ('SSE2 16-bit alpha union, AVX2 held off, opacity 0.5, 8192²', 'bench_simd',
     'BM_unionHalf<u16, u16, u16>/16384/4', 'BM_memcpyOverUnion/16384/6', 'memcpy', 0.7, '>= 0.7'),
    ('SSE2 soft light all u8, one tile', 'bench_simd',
     'BM_softLight<u8>/1/2', 'BM_softLight<u8>/1/0', 'portable form', 1.0, '>= 1.0'),
    ('SSE2 soft light all u16, one tile', 'bench_simd',
     'BM_softLight<u16>/1/2', 'BM_softLight<u16>/1/0', 'portable form', 1.0, '>= 1.0'),
    ('SSE2 soft light all float, one tile', 'bench_simd',
     'BM_softLight<float>/1/2', 'BM_softLight<float>/1/0', 'portable form', 1.0, '>= 1.0'),
    ('Soft Light combine, 4096² 8-bit RGBA', 'bench_document',
     'BM_Separable/31/-1/0', 'BM_Pixman/31', 'pixman SOFT_LIGHT', 2.0, '>= 2.0'),
    ('Soft Light combine, 4096² 16-bit, level 1 vs 0', 'bench_document',
     'BM_Separable/31/-2/0', 'BM_Separable/31/-2/4', 'ours, level 0', 1.0, '>= 1.0'),
    ('Soft Light combine, 4096² float, level 1 vs 0', 'bench_document',
     'BM_Separable/31/-3/0', 'BM_Separable/31/-3/4', 'ours, level 0', 1.0, '>= 1.0'),
    ('Normal combine, opacity 0.5, 16-bit vs 8-bit', 'bench_document',
     'BM_combineNormal/-2/1/50/1', 'BM_combineNormal/-1/1/50/1', 'ours, 8-bit', 1.0, '>= 1.0 in bytes (≤ 2× the 8-bit time per pixel)'),
    ('Normal combine, opacity 0.5, float vs 8-bit', 'bench_document',
     'BM_combineNormal/-3/1/50/1', 'BM_combineNormal/-1/1/50/1', 'ours, 8-bit', 2.0, '>= 2.0 in bytes (≤ 2× the 8-bit time per pixel)'),
    ('Normal combine, opacity 0.5, 8-bit, level 1 vs 0', 'bench_document',
     'BM_combineNormal/-1/1/50/1', 'BM_combineNormal/-1/1/50/0', 'ours, level 0', 1.0, '>= 1.0'),
    ('Normal combine, opacity 0.5, 16-bit, level 1 vs 0', 'bench_document',
     'BM_combineNormal/-2/1/50/1', 'BM_combineNormal/-2/1/50/0', 'ours, level 0', 1.0, '>= 1.0'),
    ('Normal combine, opacity 0.5, float, level 1 vs 0', 'bench_document',
     'BM_combineNormal/-3/1/50/1', 'BM_combineNormal/-3/1/50/0', 'ours, level 0', 1.0, '>= 1.0'),
    ('Normal combine, uniform layer alpha, opacity 0.5, 16-bit vs 8-bit', 'bench_document',
     'BM_combineNormal/-2/3/50/1', 'BM_combineNormal/-1/3/50/1', 'ours, 8-bit', 1.0, '>= 1.0 in bytes (≤ 2× the 8-bit time per pixel)'),
    ('Normal combine, uniform layer alpha, opacity 0.5, float vs 8-bit', 'bench_document',
     'BM_combineNormal/-3/3/50/1', 'BM_combineNormal/-1/3/50/1', 'ours, 8-bit', 2.0, '>= 2.0 in bytes (≤ 2× the 8-bit time per pixel)'),
    ('Normal combine, uniform layer alpha, opacity 0.5, 8-bit, level 1 vs 0', 'bench_document',
     'BM_combineNormal/-1/3/50/1', 'BM_combineNormal/-1/3/50/0', 'ours, level 0', 1.0, '>= 1.0'),
    ('Normal combine, uniform layer alpha, opacity 0.5, 16-bit, level 1 vs 0', 'bench_document',
     'BM_combineNormal/-2/3/50/1', 'BM_combineNormal/-2/3/50/0', 'ours, level 0', 1.0, '>= 1.0'),
    ('Normal combine, uniform layer alpha, opacity 0.5, float, level 1 vs 0', 'bench_document',
     'BM_combineNormal/-3/3/50/1', 'BM_combineNormal/-3/3/50/0', 'ours, level 0', 1.0, '>= 1.0'),
    ('SSE2 conversion, 16-bit to 8-bit, 8192²', "bench_simd",
     'BM_kernel<std::uint8_t, std::uint16_t>/67108864', 'BM_memcpy/100663296', "memcpy", 0.7, ">= 0.7"),
    ('SSE2 conversion, 16-bit to 8-bit, 8192²', "bench_simd",
     'BM_kernel<std::uint8_t, std::uint16_t>/67108864', 'BM_opencvConvert<CV_8U, CV_16U>/67108864', "OpenCV convertTo, one thread", 1.0, ">= 1.0"),
    ('SSE2 conversion, 8-bit to 16-bit, 8192²', "bench_simd",
     'BM_kernel<std::uint16_t, std::uint8_t>/67108864', 'BM_memcpy/100663296', "memcpy", 0.7, ">= 0.7"),
    ('SSE2 conversion, 8-bit to 16-bit, 8192²', "bench_simd",
     'BM_kernel<std::uint16_t, std::uint8_t>/67108864', 'BM_opencvConvert<CV_16U, CV_8U>/67108864', "OpenCV convertTo, one thread", 1.0, ">= 1.0"),
    ('SSE2 conversion, float to 8-bit, 8192²', "bench_simd",
     'BM_kernel<std::uint8_t, float>/67108864', 'BM_memcpy/167772160', "memcpy", 0.7, ">= 0.7"),
    ('SSE2 conversion, float to 8-bit, 8192²', "bench_simd",
     'BM_kernel<std::uint8_t, float>/67108864', 'BM_opencvConvert<CV_8U, CV_32F>/67108864', "OpenCV convertTo, one thread", 1.0, ">= 1.0"),
    ('SSE2 conversion, float to 16-bit, 8192²', "bench_simd",
     'BM_kernel<std::uint16_t, float>/67108864', 'BM_memcpy/201326592', "memcpy", 0.7, ">= 0.7"),
    ('SSE2 conversion, float to 16-bit, 8192²', "bench_simd",
     'BM_kernel<std::uint16_t, float>/67108864', 'BM_opencvConvert<CV_16U, CV_32F>/67108864', "OpenCV convertTo, one thread", 1.0, ">= 1.0"),
    ('SSE2 conversion, 8-bit to float, 8192²', "bench_simd",
     'BM_kernel<float, std::uint8_t>/67108864', 'BM_memcpy/167772160', "memcpy", 0.7, ">= 0.7"),
    ('SSE2 conversion, 8-bit to float, 8192²', "bench_simd",
     'BM_kernel<float, std::uint8_t>/67108864', 'BM_opencvConvert<CV_32F, CV_8U>/67108864', "OpenCV convertTo, one thread", 1.0, ">= 1.0"),
    ('SSE2 conversion, 16-bit to float, 8192²', "bench_simd",
     'BM_kernel<float, std::uint16_t>/67108864', 'BM_memcpy/201326592', "memcpy", 0.7, ">= 0.7"),
    ('SSE2 conversion, 16-bit to float, 8192²', "bench_simd",
     'BM_kernel<float, std::uint16_t>/67108864', 'BM_opencvConvert<CV_32F, CV_16U>/67108864', "OpenCV convertTo, one thread", 1.0, ">= 1.0"),
]

# Each blend-mode kernel beside its portable loop in one tile: the vector
# form the processor takes (variant 2) at least 1.3x the loop at 8 bits and
# never slower at any depth; the SSE2 form held to itself (variant 5) as a
# figure beside it.
KERNEL_MODES = ["multiply", "darken", "colour burn", "colour dodge", "lighten", "hard light", "overlay",
                "difference", "divide", "exclusion", "subtract", "plus", "screen"]
for _code, _name in enumerate(KERNEL_MODES):
    for _member, _depth, _aim, _text in ((0, "8-bit", 1.3, ">= 1.3"), (40, "16-bit", 1.0, ">= 1.0"),
                                         (80, "float", 1.0, ">= 1.0")):
        ROWS.append(("%s kernel, all %s, one tile" % (_name.capitalize(), _depth), "bench_simd",
                     "BM_blendModeKernel/%d/%d/2" % (_code, _member), "BM_blendModeKernel/%d/%d/0" % (_code, _member),
                     "portable loop", _aim, _text))
        ROWS.append(("%s kernel, all %s, one tile, SSE2 form" % (_name.capitalize(), _depth), "bench_simd",
                     "BM_blendModeKernel/%d/%d/5" % (_code, _member), "BM_blendModeKernel/%d/%d/0" % (_code, _member),
                     "portable loop", None, "— (the AVX2 form serves where there)"))

# Figures with an aim of their own and no peer: (path, binary, benchmark,
# measure, aim, aim text). The measure is "M/s" (items per second, in
# millions), "ms" (time, the aim at most) or the name of a rate counter.
FIGURES = [
    ("Colour, 16-bit tetrahedral 33³, coherent inputs", "bench_color", "BM_tetrahedral33/coherent:1", "M/s", 80,
     ">= 80 M/s"),
    ("Colour, 16-bit tetrahedral 33³, random inputs", "bench_color", "BM_tetrahedral33/coherent:0", "M/s", 80,
     ">= 80 M/s"),
    # Conversions evaluate the grid a run at a time: the path they take.
    ("Colour, 16-bit tetrahedral 33³ in runs, SSE2, coherent inputs", "bench_color",
     "BM_tetrahedral33Run/coherent:1/avx2:0", "M/s", 80, ">= 80 M/s"),
    ("Colour, 16-bit tetrahedral 33³ in runs, SSE2, random inputs", "bench_color",
     "BM_tetrahedral33Run/coherent:0/avx2:0", "M/s", 80, ">= 80 M/s"),
    ("Colour, 16-bit tetrahedral 33³ in runs, AVX2, coherent inputs", "bench_color",
     "BM_tetrahedral33Run/coherent:1/avx2:1", "M/s", 80, ">= 80 M/s"),
    ("Colour, 16-bit tetrahedral 33³ in runs, AVX2, random inputs", "bench_color",
     "BM_tetrahedral33Run/coherent:0/avx2:1", "M/s", 80, ">= 80 M/s"),
    ("Display transform, 128² 8-bit RGB tiles", "bench_view", "tileConversion/rgb8_transform", "M/s", 80,
     ">= 80 Mpx/s"),
    ("Display transform, 128² 8-bit RGBA tiles", "bench_view", "tileConversion/rgba8_transform", "M/s", 80,
     ">= 80 Mpx/s"),
    ("View: first frame with display transform, 3840 x 2160 of 24 MP", "bench_view",
     "firstFrame/display_transform", "ms", 120, "<= 120 ms"),
    ("Brush dabs, Erase", "bench_tools", "BM_EraseBrushDabs", "dabs/s", 500, ">= 500 per s"),
    ("Brush dabs, Magic 1 x 1", "bench_tools", "BM_MagicBrushDabs/1", "dabs/s", 500, ">= 500 per s"),
    ("Brush dabs, Magic 5 x 5", "bench_tools", "BM_MagicBrushDabs/5", "dabs/s", 500, ">= 500 per s"),
]

TO_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def measured(b, measure):
    if measure == "ms":
        return b["real_time"] * TO_MS[b.get("time_unit", "ns")]
    if measure == "M/s":
        return b["items_per_second"] / 1e6
    return b[measure]


# Suffixes Google Benchmark adds to a name that the rows leave out.
SUFFIX = re.compile(r"/(iterations:\d+|real_time|process_time|min_time:[^/]+|min_warmup_time:[^/]+|repeats:\d+)$")


def base_name(name):
    while True:
        stripped = SUFFIX.sub("", name)
        if stripped == name:
            return name
        name = stripped


def escape(name):
    # Google Benchmark takes POSIX extended expressions: "\-" is refused there.
    return "".join("\\" + c if c in ".^$*+?()[]{}|\\" else c for c in name)


def run_once(path, names, cores, min_time):
    """One process running each named benchmark once: {name: figures}."""
    pattern = "^(" + "|".join(escape(n) + "(/|$)" for n in sorted(names)) + ")"
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        cmd = ["taskset", "-c", cores, path, "--benchmark_filter=" + pattern,
               "--benchmark_out=" + out.name, "--benchmark_out_format=json"]
        if min_time:
            cmd.append("--benchmark_min_time=" + min_time)
        # The context header each process prints would bury the progress lines.
        done = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if done.returncode != 0:
            sys.exit("%s failed (exit %d):\n%s" % (os.path.basename(path), done.returncode, done.stderr))
        text = open(out.name).read()
        if not text.strip():
            sys.exit(os.path.basename(path) + " wrote no figures")
        data = json.loads(text)
    return {base_name(b["run_name"]): b for b in data.get("benchmarks", []) if b.get("run_type", "iteration") == "iteration"}


def run_pair(path, ours, peer, cores, min_time, index):
    """Pair `index`: each benchmark in a process of its own, ours first in even
    pairs and the peer first in odd ones: (our figures, peer's), None if not run."""
    order = (ours, peer) if index % 2 == 0 else (peer, ours)
    got = {}
    for name in order:
        got.update(run_once(path, {name}, cores, min_time))
    return got.get(ours), got.get(peer)


def median(values):
    v = sorted(values)
    n = len(v)
    return v[n // 2] if n % 2 else 0.5 * (v[n // 2 - 1] + v[n // 2])


def speed(b):
    if "bytes_per_second" in b:
        return b["bytes_per_second"], "B"
    if "items_per_second" in b:
        return b["items_per_second"], "items"
    return 1.0 / b["real_time"], "time"


def figure(b):
    unit = b.get("time_unit", "ns")
    text = "%.3g %s" % (b["real_time"], unit)
    if "bytes_per_second" in b:
        text += " (%.1f GB/s)" % (b["bytes_per_second"] / 1e9)
    return text


def pair_ratio(a, b):
    (sa, ka), (sb, kb) = speed(a), speed(b)
    return sa / sb if ka == kb else b["real_time"] / a["real_time"]


def main():
    if sys.argv[1:] == ["--binaries"]:
        print(" ".join(sorted({row[1] for row in ROWS} | {row[1] for row in FIGURES})))
        return 0
    bin_dir, cores = sys.argv[1], sys.argv[2]
    pairs = int(sys.argv[3]) if len(sys.argv) > 3 else 15
    # Each run's own measuring time; Google Benchmark's default when empty.
    min_time = os.environ.get("ORVIK_BENCH_MIN_TIME", "")
    only = re.compile(os.environ.get("ORVIK_BENCH_ROWS", ""))
    shard, shards = (int(v) for v in os.environ.get("ORVIK_BENCH_SHARD", "0/1").split("/"))
    rows = [r for i, r in enumerate(ROWS) if i % shards == shard]
    figures = [f for i, f in enumerate(FIGURES) if (len(ROWS) + i) % shards == shard]

    print("Cores %s, %d interleaved pairs a row; ratio = our speed / peer's speed on the same bytes, "
          "the median pair's (lowest–highest pair in brackets)." % (cores, pairs))
    print()
    print("| Path | Ours | Peer | Peer figure | Ratio (spread) | Aim | Met |")
    print("|---|---|---|---|---|---|---|")
    missing = 0
    done = {}
    for path, binary, ours, peer, peer_label, aim, aim_text in rows:
        if not only.search(path):
            continue
        key = (binary, ours, peer)
        if key not in done:
            print("running %s: %s vs %s ..." % (binary, ours, peer), file=sys.stderr, flush=True)
            done[key] = [run_pair(os.path.join(bin_dir, binary), ours, peer, cores, min_time, i) for i in range(pairs)]
        measured_pairs = [(a, b) for a, b in done[key] if a is not None and b is not None]
        if not measured_pairs:
            missing += 1
            print("| %s | missing | %s | missing | — | %s | not run |" % (path, peer_label, aim_text))
            continue
        ratios = [pair_ratio(a, b) for a, b in measured_pairs]
        ratio = median(ratios)
        # The figures shown are the pair whose ratio is the median's nearest.
        a, b = min(measured_pairs, key=lambda p: abs(pair_ratio(*p) - ratio))
        met = "—" if aim is None else "yes" if ratio >= aim else "no"
        print("| %s | %s | %s | %s | %.2f (%.2f–%.2f) | %s | %s |" % (
            path, figure(a), peer_label, figure(b), ratio, min(ratios), max(ratios), aim_text, met))
    # The ratio of a figure is to its aim: 1 or more meets it.
    for path, binary, ours, measure, aim, aim_text in figures:
        if not only.search(path):
            continue
        print("running %s: %s ..." % (binary, ours), file=sys.stderr, flush=True)
        runs = [run_once(os.path.join(bin_dir, binary), {ours}, cores, min_time).get(ours) for _ in range(pairs)]
        values = [measured(a, measure) for a in runs
                  if a is not None and (measure in ("ms", "M/s") or measure in a)]
        if not values:
            missing += 1
            print("| %s | missing | — | — | — | %s | not run |" % (path, aim_text))
            continue
        ratios = [aim / v if measure == "ms" else v / aim for v in values]
        ratio = median(ratios)
        value = aim / ratio if measure == "ms" else ratio * aim
        print("| %s | %.4g %s | — | — | %.2f (%.2f–%.2f) | %s | %s |" % (
            path, value, measure, ratio, min(ratios), max(ratios), aim_text, "yes" if ratio >= 1.0 else "no"))
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
