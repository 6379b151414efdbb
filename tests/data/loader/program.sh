#!/bin/sh
# Marlo calculator test program
exit 0
