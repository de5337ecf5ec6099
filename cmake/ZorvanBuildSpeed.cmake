# What makes a cold build of the whole tree fit the time CI and a new machine have:
#   - Qt's headers are parsed a few times, into precompiled headers shared by every target of a
#     kind, instead of once per source file (ZORVAN_PCH);
#   - programs are linked by gold where it is installed (it comes with binutils);
#   - each library's sources are compiled in batches (ZORVAN_UNITY; a test is one file);
#   - ccache, when it is the launcher, is told that precompiled headers are in use.
option(ZORVAN_PCH "Precompile Qt's headers once per kind of target" ON)
option(ZORVAN_UNITY "Compile each target's sources in batches (off: one file at a time, for quick edits)" ON)

# A batch pays once for what its files share: the precompiled header, the Qt templates they
# instantiate, the debug description of Qt's types.
if(ZORVAN_UNITY AND NOT ZORVAN_FUZZ)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE 8)
endif()

# ccache hashes a precompiled header only when told that its macros and time stamps may be trusted;
# set for this build alone, the user's own ccache settings stay as they are.
if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache" AND NOT CMAKE_CXX_COMPILER_LAUNCHER MATCHES "SLOPPINESS")
  set(CMAKE_CXX_COMPILER_LAUNCHER
      env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

if(NOT ZORVAN_FUZZ)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -fuse-ld=gold -Wl,--version
                  OUTPUT_VARIABLE _zorvan_gold ERROR_QUIET)
  if(_zorvan_gold MATCHES "GNU gold")
    add_link_options(-fuse-ld=gold)
  endif()
endif()

set(_zorvan_pch_core
    <algorithm> <array> <functional> <memory> <optional> <utility> <vector>
    <QByteArray> <QByteArrayView> <QCoreApplication> <QDate> <QDateTime> <QDebug> <QDir>
    <QElapsedTimer> <QFile> <QFileInfo> <QHash> <QList> <QLoggingCategory> <QMap> <QObject>
    <QPointer> <QRandomGenerator> <QRegularExpression> <QSaveFile> <QSet> <QString>
    <QStringList> <QTemporaryDir> <QTextStream> <QTime> <QTimer> <QUrl> <QVariant> <QtEndian>)
set(_zorvan_pch_widgets
    ${_zorvan_pch_core}
    <QAction> <QApplication> <QButtonGroup> <QCheckBox> <QCloseEvent> <QColor> <QComboBox>
    <QDialog> <QFont> <QFrame> <QGridLayout> <QGroupBox> <QGuiApplication> <QHBoxLayout>
    <QHeaderView> <QIcon> <QImage> <QKeyEvent> <QLabel> <QLineEdit> <QListWidget> <QMainWindow>
    <QMdiArea> <QMdiSubWindow> <QMenu> <QMenuBar> <QMessageBox> <QMouseEvent> <QPainter>
    <QPainterPath> <QPixmap> <QPlainTextEdit> <QPushButton> <QRadioButton> <QScrollArea>
    <QSpinBox> <QSplitter> <QStatusBar> <QStyle> <QTabWidget> <QTableWidget> <QTextEdit>
    <QToolButton> <QTreeWidget> <QVBoxLayout> <QWidget>)
set(_zorvan_pch_test_plain ${_zorvan_pch_core} <QtTest> <QSignalSpy>)
set(_zorvan_pch_test_core ${_zorvan_pch_test_plain} <QTcpServer> <QTcpSocket>)
set(_zorvan_pch_test_widgets ${_zorvan_pch_widgets} <QtTest> <QSignalSpy> <QTcpServer> <QTcpSocket>)

# Everything whose usage requirements reach a target's sources: its own links, then what those
# pass on (links only for linking, behind $<LINK_ONLY:...>, pass no macros and are left out).
function(_zorvan_reached target out)
  get_target_property(stack ${target} LINK_LIBRARIES)
  if(NOT stack)
    set(stack "")
  endif()
  set(seen "")
  while(stack)
    list(POP_BACK stack item)
    if(item MATCHES "\\$<" OR item IN_LIST seen OR NOT TARGET ${item})
      continue()
    endif()
    list(APPEND seen ${item})
    get_target_property(aliased ${item} ALIASED_TARGET)
    if(aliased)
      list(APPEND stack ${aliased})
    endif()
    get_target_property(next ${item} INTERFACE_LINK_LIBRARIES)
    if(next)
      list(APPEND stack ${next})
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(_zorvan_targets_in dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _zorvan_targets_in(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# One owner per kind compiles the header; the targets of that kind reuse it. A precompiled header
# holds only for the same code model (Qt makes every target -fPIC, programs too) and the same Qt
# module macros that QtTest's headers test, hence a kind for each mix the tree has.
function(_zorvan_pch_owner kind)
  set(owner zorvan_pch_${kind})
  if(TARGET ${owner})
    return()
  endif()
  set(stub ${CMAKE_BINARY_DIR}/zorvan_pch_stub.cpp)
  if(NOT EXISTS ${stub})
    file(WRITE ${stub} "// Owner of a precompiled header; no code of its own.\n")
  endif()
  add_library(${owner} OBJECT ${stub})
  if(kind MATCHES "widgets")
    target_link_libraries(${owner} PRIVATE Qt6::Widgets)
  else()
    target_link_libraries(${owner} PRIVATE Qt6::Core)
  endif()
  if(kind MATCHES "^test")
    target_link_libraries(${owner} PRIVATE Qt6::Test)
  endif()
  if(kind MATCHES "^test_(core|widgets)")
    target_link_libraries(${owner} PRIVATE Qt6::Network)
  endif()
  set_target_properties(${owner} PROPERTIES POSITION_INDEPENDENT_CODE ON AUTOMOC OFF AUTORCC OFF)
  target_precompile_headers(${owner} PRIVATE ${_zorvan_pch_${kind}})
endfunction()

function(_zorvan_apply_pch)
  _zorvan_targets_in(${CMAKE_SOURCE_DIR} targets)
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|EXECUTABLE)$" OR t MATCHES "^zorvan_pch_")
      continue()
    endif()
    get_target_property(own ${t} PRECOMPILE_HEADERS)
    get_target_property(reuse ${t} PRECOMPILE_HEADERS_REUSE_FROM)
    if(own OR reuse)
      continue()
    endif()
    _zorvan_reached(${t} reached)
    if(NOT "Qt6::Core" IN_LIST reached)
      continue()
    endif()
    set(widgets OFF)
    set(gui OFF)
    if("Qt6::Widgets" IN_LIST reached)
      set(widgets ON)
    endif()
    if("Qt6::Gui" IN_LIST reached)
      set(gui ON)
    endif()
    set(kind "")
    if(type STREQUAL "EXECUTABLE" AND "Qt6::Test" IN_LIST reached)
      # A test whose Qt modules match neither test header compiles without one.
      if("Qt6::Network" IN_LIST reached)
        if(widgets)
          set(kind test_widgets)
        elseif(NOT gui)
          set(kind test_core)
        endif()
      elseif(NOT gui)
        set(kind test_plain)
      endif()
    elseif(widgets)
      set(kind widgets)
    else()
      set(kind core)
    endif()
    if(kind)
      _zorvan_pch_owner(${kind})
      target_precompile_headers(${t} REUSE_FROM zorvan_pch_${kind})
    endif()
  endforeach()
endfunction()

if(ZORVAN_PCH AND NOT ZORVAN_FUZZ)
  # QtTest passes each test's own folders in macros that its headers test, so no two test folders
  # could share a header. No test looks up data through them (QFINDTESTDATA falls back to the
  # source file's folder), so the tests get QtTest's macro alone.
  set_property(TARGET Qt6::Test PROPERTY INTERFACE_COMPILE_DEFINITIONS QT_TESTLIB_LIB)
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _zorvan_apply_pch)
endif()
