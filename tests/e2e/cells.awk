# Turns tmux's escaped screen capture (capture-pane -p -e -N) into one line per cell:
# "ROW COLUMN FG BG ATTRIBUTES CHARACTER". Run with LC_ALL=C so the input is read byte by byte.
BEGIN {
  fg = "-"; bg = "-"; bold = 0; blink = 0; reverse = 0; acs = 0
  for (i = 0; i < 256; i++) byte[sprintf("%c", i)] = i
}

function sgr(params,    n, p, i, code) {
  n = split(params, p, ";")
  if (n == 0) { n = 1; p[1] = 0 }
  for (i = 1; i <= n; i++) {
    code = p[i] + 0
    if (code == 0) { fg = "-"; bg = "-"; bold = 0; blink = 0; reverse = 0 }
    else if (code == 1) bold = 1
    else if (code == 5) blink = 1
    else if (code == 7) reverse = 1
    else if (code == 22) bold = 0
    else if (code == 25) blink = 0
    else if (code == 27) reverse = 0
    else if ((code >= 30 && code <= 37) || (code >= 90 && code <= 97)) fg = code
    else if (code == 39) fg = "-"
    else if ((code >= 40 && code <= 47) || (code >= 100 && code <= 107)) bg = code
    else if (code == 49) bg = "-"
    else if (code == 38 || code == 48) {
      # 256 or true colours: kept as written
      if (p[i + 1] == 5) { v = "5:" p[i + 2]; i += 2 } else { v = "2:" p[i + 2] ":" p[i + 3] ":" p[i + 4]; i += 4 }
      if (code == 38) fg = v; else bg = v
    }
  }
}

function emit(ch,    attrs) {
  attrs = (bold ? "b" : "") (blink ? "k" : "") (reverse ? "r" : "") (acs ? "a" : "")
  if (attrs == "") attrs = "-"
  column++
  print NR, column, fg, bg, attrs, ch
}

{
  line = $0
  column = 0
  len = length(line)
  i = 1
  while (i <= len) {
    c = substr(line, i, 1)
    b = byte[c]
    if (b == 27 && substr(line, i + 1, 1) == "[") {
      j = i + 2
      while (j <= len && substr(line, j, 1) !~ /[@-~]/) j++
      if (substr(line, j, 1) == "m") sgr(substr(line, i + 2, j - i - 2))
      i = j + 1
      continue
    }
    if (b == 14) { acs = 1; i++; continue }
    if (b == 15) { acs = 0; i++; continue }
    # One character: a lead byte and its UTF-8 continuation bytes.
    j = i + 1
    while (j <= len && byte[substr(line, j, 1)] >= 128 && byte[substr(line, j, 1)] < 192) j++
    emit(substr(line, i, j - i))
    i = j
  }
}
