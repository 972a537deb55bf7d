@REM 線分の中点に点を作図 (midpoints)
@echo off
REM #jww
REM #cd
REM #h1
REM #hc 中点に点を作図する線分を範囲選択して下さい
REM #e
rem Echo is off before the directives, which Jw_cad reads from this file
rem itself: cmd prints none of them. Delayed expansion off keeps a "!" in the
rem folder's name.
setlocal DisableDelayedExpansion
rem The transfer file is written beside this batch file (#cd). cmd waits for a
rem program that a batch file names, a windowed one too, so Jw_cad reads the
rem file back only after midpoints.exe has ended; start is not needed.
"%~dp0midpoints.exe"
