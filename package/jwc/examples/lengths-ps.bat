@REM 線分の長さを中点に記入 (PowerShell + jwc)
@echo off
REM #jww
REM #cd
REM #h1
REM #hc 長さを記入する線分を範囲選択して下さい
REM #e
rem An exclamation mark in a folder name must survive.
setlocal DisableDelayedExpansion
rem The drawing and the answer go through files beside this batch file:
rem PowerShell 5.1 would re-encode a pipe in the console's code page. jwc
rem write replaces JWC_TEMP.TXT only from a whole answer, so a failing script
rem leaves the drawing as it was.
"%~dp0..\jwc.exe" read "%~dp0JWC_TEMP.TXT" -o "%~dp0jwc-drawing.json" || goto failed
powershell -NoProfile -ExecutionPolicy Bypass -File "%~dp0lengths.ps1" "%~dp0jwc-drawing.json" "%~dp0jwc-answer.json" || goto failed
"%~dp0..\jwc.exe" write "%~dp0jwc-answer.json" -o "%~dp0JWC_TEMP.TXT" || goto failed
del "%~dp0jwc-drawing.json" "%~dp0jwc-answer.json"
goto :eof
:failed
pause
