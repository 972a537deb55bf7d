@REM 線分の中点に点を作図 (midpoints)
REM #jww
REM #cd
REM #h1
REM #hc 中点に点を作図する線分を範囲選択して下さい
REM #e
@echo off
rem The transfer file is written beside this batch file (#cd); the program
rem must run to its end before Jw_cad reads the file back, hence start /w.
start "" /w "%~dp0midpoints.exe"
