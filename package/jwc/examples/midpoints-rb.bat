@REM 線分の中点に点を作図 (Ruby + jwc)
@echo off
REM #jww
REM #cd
REM #h1
REM #hc 中点に点を作図する線分を範囲選択して下さい
REM #e
rem An exclamation mark in a folder name must survive.
setlocal DisableDelayedExpansion
rem The drawing goes through jwc to Ruby and back; jwc write replaces
rem JWC_TEMP.TXT only when the whole answer came, so a failing script leaves
rem the drawing as it was. cmd waits for every program of the pipe.
"%~dp0..\jwc.exe" read "%~dp0JWC_TEMP.TXT" | ruby "%~dp0midpoints.rb" | "%~dp0..\jwc.exe" write - -o "%~dp0JWC_TEMP.TXT"
if errorlevel 1 pause
