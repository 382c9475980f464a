# Account windows, driven through their widgets against a real database file.
verodesk_add_test(tst_loginnew SOURCES tst_loginnew.cpp AccountFixture.h LABELS accounts)
verodesk_add_test(tst_resetpasswd SOURCES tst_resetpasswd.cpp AccountFixture.h LABELS accounts)
