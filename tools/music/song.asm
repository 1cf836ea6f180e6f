; The song: E miyako-bushi (E F A B C), 32 bars of sixteen steps, about a minute.
; Form: intro (4 bars), theme A (8), theme B (8), theme A on the koto (8), close (4).
; Voice 1 bass, voice 2 lead, voice 3 koto arpeggios and drums.

; Notes, C-0 = 0.
B1 = 23
C2 = 24
E2 = 28
F2 = 29
G2 = 31
A2 = 33
B2 = 35
A1 = 21
C3 = 36
B3 = 47
A3 = 45
C4 = 48
E4 = 52
F4 = 53
A4 = 57
B4 = 59
C5 = 60
E5 = 64
F5 = 65
C6 = 72
C7 = 84

REST = $60
END  = $ff
L1  = $80
L2  = $81
L4  = $83
L6  = $85
L8  = $87
L12 = $8b
L16 = $8f
L32 = $9f

BASS  = $a0
FLUTE = $a1
KOTO  = $a2
ARP   = $a3
TAIKO = $a4
CLACK = $a5
HAT   = $a6

; ---------------------------------------------------------------- instruments
;                 bass  flute koto  arp   taiko clack hat
instWave        !byte $41,  $41,  $41,  $21,  $11,  $81,  $81
instAD          !byte $08,  $55,  $09,  $07,  $08,  $04,  $02
instSR          !byte $66,  $a9,  $40,  $00,  $00,  $00,  $00
instPulse       !byte $06,  $08,  $07,  $00,  $00,  $00,  $00
instHardRestart !byte 1,    0,    1,    1,    1,    1,    1
instVibrato     !byte 0,    1,    0,    0,    0,    0,    0
instVibDelay    !byte 0,    10,   0,    0,    0,    0,    0
instSlide       !byte 0,    0,    0,    0,    $50,  0,    0

; ---------------------------------------------------------------- order lists
orderLo     !byte <order1, <order2, <order3
orderHi     !byte >order1, >order2, >order3

order1  ; bass: one pattern a bar
        !byte P_BE, P_BE, P_BA, P_BE
        !byte P_BA, P_BE, P_BF, P_BE, P_BC, P_BF, P_BA, P_BE
        !byte P_BA, P_BE, P_BC, P_BA, P_BE, P_BF, P_BF, P_BE
        !byte P_BA, P_BE, P_BF, P_BE, P_BC, P_BF, P_BA, P_BE
        !byte P_BA, P_BF, P_BC, P_BB
        !byte END

order2  ; lead: four bars of rest, then the themes
        !byte P_REST4, P_FLUTE, P_A1, P_A2, P_B1, P_B2
        !byte P_KOTO, P_A1, P_A2, P_FLUTE, P_CLOSE
        !byte END

order3  ; arpeggios alone in the first two bars, drums from the third
        !byte P_AE, P_AE, P_DA, P_DE
        !byte P_DA, P_DE, P_DF, P_DE, P_DC, P_DF, P_DA, P_DE
        !byte P_DA, P_DE, P_DC, P_DA, P_DE, P_DF, P_DF, P_DE
        !byte P_DA, P_DE, P_DF, P_DE, P_DC, P_DF, P_DA, P_DE
        !byte P_DA, P_DF, P_DC, P_FILL
        !byte END

; ---------------------------------------------------------------- pattern table
P_BE = 0
P_BA = 1
P_BF = 2
P_BC = 3
P_BB = 4
P_REST4 = 5
P_FLUTE = 6
P_KOTO = 7
P_A1 = 8
P_A2 = 9
P_B1 = 10
P_B2 = 11
P_CLOSE = 12
P_AE = 13
P_DE = 14
P_DA = 15
P_DF = 16
P_DC = 17
P_FILL = 18

patternLo
        !byte <bassE, <bassA, <bassF, <bassC, <bassB
        !byte <rest4, <useFlute, <useKoto, <themeA1, <themeA2, <themeB1, <themeB2, <close
        !byte <arpE, <drumE, <drumA, <drumF, <drumC, <fill
patternHi
        !byte >bassE, >bassA, >bassF, >bassC, >bassB
        !byte >rest4, >useFlute, >useKoto, >themeA1, >themeA2, >themeB1, >themeB2, >close
        !byte >arpE, >drumE, >drumA, >drumF, >drumC, >fill

; ---------------------------------------------------------------- bass (one bar each)
bassE   !byte BASS, L4, E2, L2, E2, B1, L4, E2, L2, F2, E2, END
bassA   !byte BASS, L4, A1, L2, A1, E2, L4, A1, L2, B1, C2, END
bassF   !byte BASS, L4, F2, L2, F2, C3, L4, F2, L2, E2, C2, END
bassC   !byte BASS, L4, C2, L2, C2, E2, L4, C2, L2, B1, A1, END
bassB   !byte BASS, L4, B1, L2, B1, F2, L4, B1, L2, A1, B1, END

; ---------------------------------------------------------------- lead
rest4   !byte L32, REST, L32, REST, END
useFlute !byte FLUTE, END
useKoto !byte KOTO, END

themeA1 ; four bars
        !byte L4, B4, L2, C5, B4, L8, A4
        !byte L4, F4, L2, A4, B4, L8, E4
        !byte L2, E4, F4, L4, A4, B4, C5
        !byte L6, B4, L2, A4, L8, B4
        !byte END
themeA2
        !byte L4, E5, L2, C5, B4, L4, C5, L2, B4, A4
        !byte L8, F4, L4, A4, L2, F4, E4
        !byte L4, F4, L2, E4, F4, L4, A4, B4
        !byte L12, E4, L4, REST
        !byte END
themeB1
        !byte L2, A4, B4, L4, C5, E5, F5
        !byte L6, E5, L2, C5, L8, B4
        !byte L4, C5, L2, B4, A4, L4, B4, L2, C5, B4
        !byte L12, A4, L2, F4, A4
        !byte END
themeB2
        !byte L4, B4, E5, F5, L2, E5, C5
        !byte L4, B4, L2, C5, B4, L8, A4
        !byte L2, F4, A4, L4, B4, L2, A4, F4, L4, E4
        !byte L8, E4, L4, REST, L2, B3, E4
        !byte END
close
        !byte L16, E5
        !byte L8, C5, B4
        !byte L16, A4
        !byte L8, B4, REST
        !byte END

; ---------------------------------------------------------------- arpeggios and drums
arpE    !byte ARP, L1, E4, B4, E5, B4, F4, B4, E5, B4, E4, B4, E5, B4, A4, B4, E5, B4, END

; A bar of drums between the three tones of a chord: taiko, clack, taiko, hat.
!macro drumBar .a, .b, .c {
        !byte L1, TAIKO, G2, ARP, .a, .b, .c
        !byte CLACK, C5, ARP, .b, .c, .a
        !byte TAIKO, G2, ARP, .a, .b, .c
        !byte HAT, C7, ARP, .c, .b, .a
        !byte END
}
drumE   +drumBar E4, B4, E5
drumA   +drumBar A3, E4, A4
drumF   +drumBar F4, C5, F5
drumC   +drumBar C4, E4, A4
fill    !byte L1, TAIKO, G2, G2, CLACK, C5, TAIKO, G2, G2, G2, CLACK, C5, C5
        !byte TAIKO, G2, G2, G2, CLACK, C5, C5, C5, C5, HAT, C7, END
