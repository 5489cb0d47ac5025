#pragma once
// What the sample database needs so that its companies pass the checks
// before an ECD export and the file can be signed and delivered:
//  - an accountant (TCONTADOR_PADRAO, qualification "Contador", exported as
//    900) with CRC, e-mail, area code, telephone, CRC indication and the
//    expiry of the declaration, linked to every sample company through the
//    company's dated data (TEMPRESAS_REF.BDCODCONT);
//  - a responsible partner of each head office (EMPRESAS_TSOC and
//    EMPRESAS_TSOC_REF, a director with a valid CPF, BDRESPONSAVELSOC 'TRUE');
//  - the registry office of the books ("JUNTA") and its NIRE;
//  - two formula plans of the statements the ECD attaches (J800): a cash
//    flow (DFC) and a value-added statement (DVA) on the sample chart;
//  - the compensation mark of the memorandum accounts the referential
//    preparation puts in the compensation group;
//  - the year-end closing of every calendar year that ends inside the
//    sample: each result account of each company zeroed against
//    "Resultado do Exercício" on 31/12 (entries of the closing type, with
//    the cost-centre splits the balances hold), posted through the entry
//    manager so that the kept balances follow;
//  - SPED transactions for every entry of the sample period, formed by the
//    automatic grouping of the transaction-link manager;
//  - the ECD the head office delivered for the year before the sample
//    (written by the ECD writer and signed as the delivery program signs),
//    in the demonstration's folder, so that the I155 comparison has its
//    previous file.
// Part of DemoDatabase::create, after its entries are posted: joins its
// transaction.

#include "platform/db/Connection.h"

#include <QDate>
#include <QString>

namespace zorv::demoExportacaoECD {

// The accountant's code in TCONTADOR_PADRAO and the responsible partner's
// code in EMPRESAS_TSOC.
constexpr int kContador = 1;
constexpr int kSocioResponsavel = 1;
// "Resultado do Exercício", where the closings put the year's result.
QString contaResultadoExercicio();

// The whole step, for the sample ending in lastMonth (yyyymm); the
// delivered file goes to the demonstration's folder (pasta() when empty).
void cria(Connection &c, int lastMonth, const QString &pastaArquivos = QString());

// The demonstration's folder of ECD files (the one the I157 sample uses).
QString pasta();

// Writes the head office's delivered ECD of the calendar year before the
// sample (which ends in lastMonth) into the folder, signed, and returns
// its path; empty when no layout covers that year (before 2020).
QString escreveEcdAnoAnterior(Connection &c, int lastMonth, const QString &pastaArquivos);

// Only the closing of one company's calendar year: every result account
// with a balance between inicio and 31/12 of that year zeroed on 31/12.
// Returns the number of entries posted.
int criaEncerramento(Connection &c, int empresa, const QDate &inicio, const QDate &fim);

} // namespace zorv::demoExportacaoECD
