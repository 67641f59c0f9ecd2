#!/usr/bin/env python3
"""Prints the texts a player reads in screen sources (data/gui/*.screen) as a gettext template:
button captions, label and text box texts and list entries, each with a "#:" reference to its
line. Texts without words (numbers, times, the version) are left out: they are not translated."""
import re
import sys

OPTION = re.compile(r'(caption|text|items)="((?:[^"\\]|\\.)*)"')
WORDS = re.compile(r'[^\W\d_]{2,}')


def unescape(text):
    return text.replace('\\n', '\n').replace('\\"', '"').replace('\\\\', '\\')


def po_string(text):
    escaped = text.replace('\\', '\\\\').replace('"', '\\"').replace('\n', '\\n')
    return '"' + escaped + '"'


def main(paths):
    texts = {}  # text -> references, in order of first appearance
    for path in paths:
        with open(path, encoding='utf-8') as source:
            for number, line in enumerate(source, 1):
                if line.lstrip().startswith('#'):
                    continue
                for kind, value in OPTION.findall(line):
                    value = unescape(value)
                    for text in value.split('|') if kind == 'items' else [value]:
                        if WORDS.search(text) and not re.fullmatch(r'v\d+(\.\d+)*', text):
                            texts.setdefault(text, []).append(f'{path}:{number}')
    out = ['msgid ""', 'msgstr ""', '"Content-Type: text/plain; charset=UTF-8\\n"', '']
    for text, references in texts.items():
        out.append('#: ' + ' '.join(references))
        if '%' in text:
            out.append('#, no-c-format')
        out.append('msgid ' + po_string(text))
        out.append('msgstr ""')
        out.append('')
    sys.stdout.write('\n'.join(out))


if __name__ == '__main__':
    main(sys.argv[1:])
