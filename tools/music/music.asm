; Kazeru's tune as a PSID file: the header, then a small three-voice player and the
; song.  Assemble with:  acme -f plain -o music.sid music.asm
;
; The player is called once per vertical blank (50 Hz on PAL).  Each voice reads its
; own order list of patterns; a pattern is a byte stream of
;   $00-$5F  note (0 = C-0) for the current length, with the current instrument
;   $60      rest (gate off) for the current length
;   $80-$9F  set the length to 1-32 steps
;   $A0-$AF  set the instrument
;   $FF      end of pattern: go on with the next pattern of the order list
; An order list holds pattern numbers and ends with $FF, which loops it to the start.
; The three order lists are of equal length in steps, so the voices loop together.

LOAD        = $1000
FRAMES      = 6                 ; frames per step: a sixteenth at 125 beats a minute
HR_FRAMES   = 2                 ; hard restart: gate off this many frames before a note ends
SID         = $d400
SID_VOLUME  = SID + $18
POSITION    = SID + $1d         ; unused SID registers: the voices' order positions
ptr         = $fb               ; pattern read pointer
optr        = $fd               ; order list pointer

; ---------------------------------------------------------------- PSID v2 header
* = 0
        !text "PSID"
        !be16 2                 ; version
        !be16 $7c               ; offset of the C64 data
        !be16 0                 ; load address: taken from the first two data bytes
        !be16 LOAD              ; init: the jump table at the start of the data
        !be16 LOAD + 3          ; play
        !be16 1                 ; songs
        !be16 1                 ; start song
        !be32 0                 ; speed: every song timed by the vertical blank
name    !text "Kazeru"
        !fill 32 - (* - name), 0
author  !text "Kazeru project"
        !fill 32 - (* - author), 0
released !text "2026 Kazeru project"
        !fill 32 - (* - released), 0
        !be16 %0000000000100100 ; flags: C64 player, PAL, MOS8580
        !byte 0, 0              ; start page, page length: no relocation
        !be16 0                 ; reserved
        !if * != $7c { !error "PSID header is not $7c bytes" }

        !word LOAD
!pseudopc LOAD {

        jmp init
        jmp play

; ---------------------------------------------------------------- init
init    ldx #$18
        lda #0
-       sta SID,x               ; silence every voice and the filter
        dex
        bpl -
        lda #$0f
        sta SID_VOLUME
        ldx #2
-       lda #0
        sta ordPos,x
        sta inst,x
        lda #1
        sta left,x              ; the first play call reads the first event
        lda #FRAMES * 4
        sta length,x
        jsr loadPattern
        dex
        bpl -
        rts

; ---------------------------------------------------------------- play (once a frame)
play    ldx #2
-       jsr stepVoice
        dex
        bpl -
        rts

stepVoice
        dec left,x
        bne +
        jmp readEvent
+       lda left,x
        cmp #HR_FRAMES
        bne effects
        ldy inst,x
        lda instHardRestart,y
        beq effects
        ; Hard restart: zero ADSR and gate off, so the next note attacks cleanly.
        ldy sidOffset,x
        lda #0
        sta SID + 5,y
        sta SID + 6,y
        lda control,x
        and #$fe
        sta control,x
        sta SID + 4,y
        rts

; Vibrato and pitch slides of the sounding note.
effects ldy inst,x
        lda instSlide,y
        beq vibrato
        sta temp
        sec
        lda freqLo,x
        sbc temp
        sta freqLo,x
        lda freqHi,x
        sbc #0
        bcc +                   ; stop at the bottom
        sta freqHi,x
+       jmp writeFreq

vibrato lda instVibrato,y
        beq done
        lda vibWait,x
        beq +
        dec vibWait,x
done    rts
+       inc vibPhase,x
        lda vibPhase,x
        and #7
        tay
        lda baseLo,x
        sta curLo
        lda baseHi,x
        sta curHi
        lda vibTable,y          ; -2..2 times the high byte of the note's frequency
        beq writeCur
        bmi vibDown
        sta temp
-       clc
        lda curLo
        adc baseHi,x
        sta curLo
        lda curHi
        adc #0
        sta curHi
        dec temp
        bne -
        jmp writeCur
vibDown eor #$ff
        clc
        adc #1
        sta temp
-       sec
        lda curLo
        sbc baseHi,x
        sta curLo
        lda curHi
        sbc #0
        sta curHi
        dec temp
        bne -
writeCur
        ldy sidOffset,x
        lda curLo
        sta SID,y
        lda curHi
        sta SID + 1,y
        rts

writeFreq
        ldy sidOffset,x
        lda freqLo,x
        sta SID,y
        lda freqHi,x
        sta SID + 1,y
        rts

; ---------------------------------------------------------------- events
readEvent
        lda patLo,x
        sta ptr
        lda patHi,x
        sta ptr + 1
        ldy #0
        lda (ptr),y
        inc patLo,x
        bne +
        inc patHi,x
+       cmp #$ff
        beq endOfPattern
        cmp #$a0
        bcs setInstrument
        cmp #$80
        bcs setLength
        cmp #$60
        beq rest
        jmp startNote

endOfPattern
        inc ordPos,x
        jsr loadPattern
        jmp readEvent

setInstrument
        and #$0f
        sta inst,x
        jmp readEvent

setLength
        and #$1f
        tay
        lda lengthFrames,y
        sta length,x
        jmp readEvent

rest    lda length,x
        sta left,x
        ldy sidOffset,x
        lda control,x
        and #$fe
        sta control,x
        sta SID + 4,y
        rts

startNote
        tay
        lda noteLo,y
        sta baseLo,x
        sta freqLo,x
        lda noteHi,y
        sta baseHi,x
        sta freqHi,x
        lda length,x
        sta left,x
        lda #0
        sta vibPhase,x
        ldy inst,x
        lda instVibDelay,y
        sta vibWait,x
        lda instWave,y
        sta control,x
        lda instAD,y
        sta curLo               ; borrowed as temporaries
        lda instSR,y
        sta curHi
        lda instPulse,y
        ldy sidOffset,x
        sta SID + 3,y
        lda #0
        sta SID + 2,y
        lda control,x           ; gate off first: the gate edge restarts the envelope
        and #$fe
        sta SID + 4,y
        lda curLo
        sta SID + 5,y
        lda curHi
        sta SID + 6,y
        lda freqLo,x
        sta SID,y
        lda freqHi,x
        sta SID + 1,y
        lda control,x
        sta SID + 4,y
        rts

; Points the voice at the pattern of its current order position; $FF loops the list.
loadPattern
        lda orderLo,x
        sta optr
        lda orderHi,x
        sta optr + 1
        ldy ordPos,x
        lda (optr),y
        cmp #$ff
        bne +
        lda #0
        sta ordPos,x
        tay
        lda (optr),y
+       tay
        lda patternLo,y
        sta patLo,x
        lda patternHi,y
        sta patHi,x
        lda ordPos,x
        sta POSITION,x          ; lets a player or a test follow the song position
        rts

; ---------------------------------------------------------------- tables
sidOffset   !byte 0, 7, 14
vibTable    !byte 0, 1, 2, 1, 0, $ff, $fe, $ff
lengthFrames
!for n, 1, 32 { !byte n * FRAMES }

; PAL frequency register values, C-0 to B-7.
noteLo
!for n, 0, 95 { !byte <int(440.0 * 2.0 ^ ((n - 57) / 12.0) * 17.0284 + 0.5) }
noteHi
!for n, 0, 95 { !byte >int(440.0 * 2.0 ^ ((n - 57) / 12.0) * 17.0284 + 0.5) }

!source "song.asm"

; ---------------------------------------------------------------- variables
ordPos      !fill 3
patLo       !fill 3
patHi       !fill 3
inst        !fill 3
length      !fill 3
left        !fill 3
control     !fill 3
baseLo      !fill 3
baseHi      !fill 3
freqLo      !fill 3
freqHi      !fill 3
vibPhase    !fill 3
vibWait     !fill 3
curLo       !byte 0
curHi       !byte 0
temp        !byte 0
}
