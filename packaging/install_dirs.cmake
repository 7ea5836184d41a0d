# Where an installed Holvin keeps its files, relative to the install prefix.
# The programs live together in one folder with their mapper scripts beside
# them (they look for <program directory>/mapper/); the commands in bin/ are
# links into that folder.
include(GNUInstallDirs)
set(HOLVIN_INSTALL_PROGRAM_DIR "lib/holvin" CACHE STRING
    "Folder (relative to the prefix) of the programs and their mapper scripts")
set(HOLVIN_INSTALL_CATALOGUE_DIR "${CMAKE_INSTALL_DATADIR}/holvin/translations" CACHE STRING
    "Folder (relative to the prefix) of the translation catalogues")
set(HOLVIN_INSTALL_DOC_DIR "${CMAKE_INSTALL_DATADIR}/doc/holvin" CACHE STRING
    "Folder (relative to the prefix) of the README and the guides")

# The same folders seen from the program's folder, which is how the program
# finds them wherever the tree was installed.
file(RELATIVE_PATH HOLVIN_CATALOGUES_FROM_PROGRAM
     /prefix/${HOLVIN_INSTALL_PROGRAM_DIR} /prefix/${HOLVIN_INSTALL_CATALOGUE_DIR})
file(RELATIVE_PATH HOLVIN_DOCS_FROM_PROGRAM
     /prefix/${HOLVIN_INSTALL_PROGRAM_DIR} /prefix/${HOLVIN_INSTALL_DOC_DIR})
