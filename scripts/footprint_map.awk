# Sums the input sections of a GNU ld map file by library and by memory: flash (text,
# read-only data, the initial values of data) and RAM (data and zeroed data); the frame
# buffers and the stack are counted apart.
function hex(text,   i, v, c) {
    v = 0; text = tolower(text); sub(/^0x/, "", text)
    for (i = 1; i <= length(text); i++) { c = index("0123456789abcdef", substr(text, i, 1)) - 1; v = v * 16 + c }
    return v
}
function classify(out) {
    if (out == ".data") return "both"
    if (out == ".bss") return "ram"
    if (out == ".framebuffers") return "fb"
    if (out == ".stack") return "stack"
    if (out ~ /^\.(vectors|text|ARM\.exidx|ARM\.extab|init_array|rodata)/) return "flash"
    return ""
}
function owner(file,   name) {
    if (file ~ /\.a\(/) { sub(/\(.*/, "", file); n = split(file, parts, "/"); name = parts[n] }
    else if (file ~ /\.o(bj)?$/) name = "(program)"
    else name = "(linker)"
    sub(/^lib/, "", name); sub(/\.a$/, "", name)
    return name
}
function add(file, size,   c, o) {
    c = classify(out); if (c == "") return
    o = owner(file); seen[o] = 1
    if (c == "flash" || c == "both") flash[o] += size
    if (c == "ram" || c == "both") ram[o] += size
    if (c == "fb") fb += size
    if (c == "stack") stack += size
}
/^Linker script and memory map/ { inmap = 1; next }
!inmap { next }
/^[.][A-Za-z_]/ { out = $1; pending = ""; next }
/^ [.*A-Za-z_]/ && !/^ \*\(/ {
    if ($1 == "*fill*") { add("(fill)", hex($3)); next }
    if (NF == 1) { pending = $1; next }
    if (NF >= 4 && $2 ~ /^0x/ && $3 ~ /^0x/) { add($4, hex($3)); next }
    next
}
pending != "" && /^ +0x/ {
    if (NF >= 3 && $2 ~ /^0x/) add($3, hex($2))
    pending = ""; next
}
END {
    for (o in seen) if (flash[o] + ram[o] > 0) printf "%s %d %d\n", o, flash[o], ram[o]
    printf "@framebuffers %d\n@stack %d\n", fb, stack
}
