# Included by the windows preset's tests: the Windows game's window tests,
# each a test of its own so that ctest runs them side by side. The program
# that runs them is built by the desktop build named by
# MORVAINE_DESKTOP_BUILD (make test builds build-ci first).
set(MORVAINE_DESKTOP_BUILD "${PROJECT_SOURCE_DIR}/build-ci" CACHE PATH
    "The desktop build whose tests/win32/wine_window_tests drives the Windows game under Wine")
set(wine_window_tests "${MORVAINE_DESKTOP_BUILD}/tests/win32/wine_window_tests")
set(wine_window_cases
    Scales/WinePicture.PowerOnDisplayCentredWithTheDesktopAroundIt/AskedScale1
    Scales/WinePicture.PowerOnDisplayCentredWithTheDesktopAroundIt/DefaultScale2
    Scales/WineScaleFit.LowersAScaleThatDoesNotFitAndSaysSo/Scale16On1024x768
    Scales/WineScaleFit.LowersAScaleThatDoesNotFitAndSaysSo/Scale2On1024x768
    Scales/WineKeys.F1StartsPlayAndRightMovesThePorter/Scale1
    Scales/WineKeys.F1StartsPlayAndRightMovesThePorter/Scale2
    WineSound.AKeySentDuringTheSoundIsHandledAfterIt
    WineSound.AStoppedDeviceIsGivenUp
    Files/WineSoundFile.PlaysForAsLongAsItsCheckedLayoutSays/TwoSecondsThatPlay
    Files/WineSoundFile.PlaysForAsLongAsItsCheckedLayoutSays/NoChannel
    Files/WineSoundFile.PlaysForAsLongAsItsCheckedLayoutSays/AMinuteWhoseByteRateLies
    WineSound.AStalledSoundFileIsGivenUpAndACloseEndsTheGame
    Ways/WineEnd.EndsWithStatusZero/Esc
    Ways/WineEnd.EndsWithStatusZero/Close
    Ways/WineEnd.EndsWithStatusZero/CloseDuringSound
    Ways/WineEnd.EndsWithStatusZero/AltF4DuringSound
    Ways/WineEnd.EndsWithStatusZero/SessionEndDuringSound
    Scales/WineReplay.StartAndQuitShowsTheReplayToolsFrames/Scale1
    Scales/WineReplay.StartAndQuitShowsTheReplayToolsFrames/Scale2
    Lines/WineCommandLine.AnswersAsOnTheDesktop/Help
    Lines/WineCommandLine.AnswersAsOnTheDesktop/Version
    Lines/WineCommandLine.AnswersAsOnTheDesktop/ScaleZero
    WineZip.RunsFromAnotherFolderAndFindsItsSoundBesideItself)
set(wine_zip "${MORVAINE_WINDOWS_ZIP}")
foreach(case ${wine_window_cases})
  add_test(NAME window.${case} COMMAND ${wine_window_tests} --gtest_filter=${case})
  set_tests_properties(window.${case} PROPERTIES
    ENVIRONMENT "MORVAINE_WINDOWS_GAME=$<TARGET_FILE:morvaine>;MORVAINE_WINDOWS_ZIP=${wine_zip}"
    TIMEOUT 300 LABELS window SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
endforeach()
