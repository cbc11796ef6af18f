# A folder tree for the multi-file search scenarios, in $T: words in upper and lower case, masks
# that differ, a binary file holding a search word, two levels of subfolders. The last file of every
# folder (in name order, under every mask the scenarios use) holds every search word, so that a
# search that passes over a folder's last file names too few files.
T="$F/tree"
mkdir -p "$T/sub/deeper"
printf 'alpha and beta\r\n' >"$T/a.txt"
printf 'only alpha here\n' >"$T/b.txt"
printf 'beta gamma\r\n' >"$T/c.log"
printf 'ALPHA gamma\r\n' >"$T/d.md"
printf 'nothing to see\r\n' >"$T/e.txt"
printf 'zeta: alpha, beta and gamma last\r\n' >"$T/z.txt"
printf 'alpha\0beta binary\0' >"$T/bin.txt"
printf 'beta then Alpha\r\n' >"$T/sub/f.txt"
printf 'gamma only\r\n' >"$T/sub/g.log"
printf 'alpha in markdown\r\n' >"$T/sub/h.md"
printf 'Gamma, Beta, Alpha last\r\n' >"$T/sub/z.txt"
printf 'Alpha deep\r\n' >"$T/sub/deeper/i.txt"
printf 'alpha beta deep\r\n' >"$T/sub/deeper/j.dat"
printf 'delta\r\n' >"$T/sub/deeper/k.log"
printf 'last: beta gamma ALPHA' >"$T/sub/deeper/z.txt"
