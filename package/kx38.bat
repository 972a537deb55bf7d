@REM 線分交点に円を作図 (kx38)
@echo off
REM #jww
REM #cd
REM #zw
REM #h1
REM #hc 交点に円を作図する線分を範囲選択して下さい
REM #e
rem The description stays the first line; echo goes off before the directive
rem lines, which Jw_cad reads from this file itself and cmd passes over as
rem remarks, so that none of them is printed.
rem Paths are taken as they are: an exclamation mark in a folder name must
rem survive even where delayed expansion is on by default.
setlocal DisableDelayedExpansion
rem The transfer file is written beside this batch file (#cd). cmd waits for a
rem program that a batch file names, a windowed one too, so Jw_cad reads the
rem file back only after kx38.exe has ended.
"%~dp0kx38.exe"
