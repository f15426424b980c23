@echo off
rem Loads the key configuration file into the keyboard controller at start-up.
LytSvc.exe Lyt.Lyt
