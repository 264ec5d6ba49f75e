velmora_add_test(VelQuotePageTest SOURCES VelQuotePageTest.cpp QT)
