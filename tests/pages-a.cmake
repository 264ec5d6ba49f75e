velmora_add_test(VelQuotePageTest SOURCES VelQuotePageTest.cpp QT)
velmora_add_test(VelTradePageTest SOURCES VelTradePageTest.cpp QT)
velmora_add_test(VelPositionPageTest SOURCES VelPositionPageTest.cpp QT)
