@REM 線分交点に円を作図 (kx38)
REM #jww
REM #cd
REM #zw
REM #h1
REM #hc 交点に円を作図する線分を範囲選択して下さい
REM #e
@echo off
rem Paths are taken as they are: an exclamation mark in a folder name must
rem survive even where delayed expansion is on by default.
setlocal DisableDelayedExpansion
rem The transfer file is written beside this batch file (#cd); kx38.exe must be
rem run to its end before Jw_cad reads the file back, hence start /w.
start "" /w "%~dp0kx38.exe"
