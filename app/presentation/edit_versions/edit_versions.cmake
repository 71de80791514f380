# The edit history's dates come from ICU's date pattern generator (Qt links the ICU runtime already).
pkg_check_modules(ICU_I18N REQUIRED IMPORTED_TARGET icu-i18n)
target_link_libraries(App PRIVATE PkgConfig::ICU_I18N)
