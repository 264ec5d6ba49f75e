velmora_add_test(ContractPageTest SOURCES ContractPageTest.cpp QT)
velmora_add_test(ReviewPageTest SOURCES ReviewPageTest.cpp QT)
velmora_add_test(SettingsPageTest SOURCES SettingsPageTest.cpp QT)
