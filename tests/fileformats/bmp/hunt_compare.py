#!/usr/bin/python3
"""Holds our decodes of a folder's BMP and TGA files, written by the test
BmpRegistry.DISABLED_HuntDirectory as <name>.ours.pam, against ImageMagick's
(auto-oriented) and Pillow's decodes; one line per file, first difference.

Usage: hunt_compare.py <directory>"""

import glob
import os
import subprocess
import sys

import numpy as np
from PIL import Image


def pam(path):
    data = open(path, 'rb').read()
    end = data.index(b'ENDHDR\n') + 7
    fields = dict(line.split(' ', 1) for line in data[:end].decode().split('\n')[1:-2])
    return np.frombuffer(data[end:], np.uint8).reshape(int(fields['HEIGHT']), int(fields['WIDTH']), 4)


def magick(path):
    out = subprocess.run(['convert', path, '-auto-orient', '-depth', '8', 'RGBA:-'], capture_output=True).stdout
    size = subprocess.run(['identify', '-format', '%w %h', path + '[0]'], capture_output=True, text=True).stdout
    w, h = map(int, size.split())
    return np.frombuffer(out, np.uint8).reshape(h, w, 4)


def difference(ours, theirs):
    if ours.shape != theirs.shape:
        return 'shape %s vs %s' % (ours.shape, theirs.shape)
    where = np.argwhere(ours != theirs)
    if not len(where):
        return 'same'
    y, x, c = where[0]
    alpha = ' (alpha only)' if all(where[:, 2] == 3) else ''
    return '%d samples, first (%d,%d,%d) ours %s theirs %s%s' % (len(where), y, x, c, ours[y, x], theirs[y, x], alpha)


def main(folder):
    for path in sorted(glob.glob(os.path.join(folder, '*.bmp')) + glob.glob(os.path.join(folder, '*.tga'))):
        name = os.path.basename(path)
        if os.path.exists(path + '.ours.err'):
            print(name, 'we refuse:', open(path + '.ours.err').read())
            continue
        ours = pam(path + '.ours.pam')
        verdicts = []
        for peer, decode in (('ImageMagick', magick), ('Pillow', lambda p: np.asarray(Image.open(p).convert('RGBA')))):
            try:
                verdicts.append('%s: %s' % (peer, difference(ours, decode(path))))
            except Exception as e:  # a peer that cannot read the layout
                verdicts.append('%s: fails (%s)' % (peer, e))
        print(name, '|', ' | '.join(verdicts))


if __name__ == '__main__':
    main(sys.argv[1])
