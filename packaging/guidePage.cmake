# Writes a page of the user guide as the package installs it: the pictures the build draws
# into build/docs/ are installed beside the pages, so a link to one names the picture alone.
# Nothing else of the page changes.
#   cmake -DPAGE=<docs/page.md> -DOUT=<installed copy> -P guidePage.cmake
file(READ ${PAGE} text)
string(REPLACE "](../build/docs/" "](" text "${text}")
file(WRITE ${OUT} "${text}")
